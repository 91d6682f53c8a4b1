/*
 * Resolves a resource in two steps: the name becomes a number, directly or through the name table,
 * then number and type select the first matching entry.
 */
#include "windows/module_resources.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

WORD NumberOf(LPCSTR intResource) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(intResource)); }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  // Stops at the first difference or at the end of a, so the final comparison holds only if both
  // strings ended. "AB" against "abc" stops at NUL versus 'C': false.
  for (; *a != '\0' && AsciiUpper(*a) == AsciiUpper(*b); ++a, ++b) {
  }
  return AsciiUpper(*a) == AsciiUpper(*b);
}

// Equal resource names or types: the same number, or strings equal without
// regard to letter case.
bool SameResourceName(LPCSTR a, LPCSTR b) {
  // A number must not reach the string comparison, which would read it as an address; a number
  // never equals a string.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return EqualIgnoringCase(a, b);
}

// The number that the name table gives a name of this type.
std::optional<WORD> NumberOfName(const MODULE_RESOURCES& resources, LPCSTR name, LPCSTR type) {
  auto it = std::find_if(resources.names.begin(), resources.names.end(), [&](const RESOURCE_NAME& entry) {
    return SameResourceName(entry.type, type) && EqualIgnoringCase(entry.name, name);
  });
  if (it == resources.names.end()) return std::nullopt;
  return it->id;
}

}  // namespace

const RESOURCE* FindModuleResource(const MODULE_RESOURCES& resources, LPCSTR name, LPCSTR type) {
  std::optional<WORD> id = IS_INTRESOURCE(name) ? NumberOf(name) : NumberOfName(resources, name, type);
  if (!id) return nullptr;
  auto it = std::find_if(resources.resources.begin(), resources.resources.end(), [&](const RESOURCE& resource) {
    return SameResourceName(resource.type, type) && resource.id == *id;
  });
  return it == resources.resources.end() ? nullptr : &*it;
}
