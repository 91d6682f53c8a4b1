/*
 * Builds the text of a C++ source: a byte array for each resource, a table that points at the
 * arrays, a table of names, and last the ProgramResources object that refers to both tables.
 * Arrays are defined before the table because it takes their address and sizeof. Both places get
 * the array's name from ArrayName, so they agree.
 */
#include "resource_source.h"

#include <cstdio>
#include <sstream>

namespace {

constexpr int BYTES_PER_LINE = 16;

// How a kind of resource is spelt in the source: its type constant, and the
// word that starts its byte array's name.
struct KindSpelling {
  const char* typeConstant;
  const char* arrayWord;
};

// A dialog leaves the switch for the last return, so the function has a result on each path.
KindSpelling SpellingOf(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Icon: return {"RT_ICON", "Icon"};
    case ResourceKind::Bitmap: return {"RT_BITMAP", "Bitmap"};
    case ResourceKind::Dialog: break;
  }
  return {"RT_DIALOG", "Dialog"};
}

// Icon 601 becomes Icon601. The kind in front keeps an icon and a bitmap with the same number
// apart.
std::string ArrayName(const CompiledResource& resource) {
  return SpellingOf(resource.kind).arrayWord + std::to_string(resource.id);
}

void WriteByteArray(std::ostringstream& out, const CompiledResource& resource) {
  out << "const BYTE " << ArrayName(resource) << "[] = {";
  for (std::size_t i = 0; i < resource.bytes.size(); ++i) {
    char hex[8];
    // Two digits, padded with a zero: 10 gives "0x0A,", five characters and the terminator, which
    // fit the buffer.
    std::snprintf(hex, sizeof hex, "0x%02X,", resource.bytes[i]);
    out << (i % BYTES_PER_LINE == 0 ? "\n    " : " ") << hex;
  }
  out << "\n};\n\n";
}

// A quoted C++ string literal of a name held in letters, digits and _.
std::string Literal(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::string ResourceSource(const std::vector<CompiledResource>& resources,
                           const std::vector<ResourceNameEntry>& names, const std::string& origin) {
  std::ostringstream out;
  out << "// Made by the resource compiler from " << origin << ": edit that, not this.\n"
      << "#include \"windows/resources.h\"\n\nnamespace {\n\n";
  for (const CompiledResource& resource : resources) WriteByteArray(out, resource);

  // C++ has no arrays of length zero, so an empty list gets no table and {} takes its place in
  // ProgramResources.
  if (!resources.empty()) {
    out << "const RESOURCE Resources[] = {\n";
    for (const CompiledResource& resource : resources)
      out << "    {" << SpellingOf(resource.kind).typeConstant << ", " << resource.id << ", " << ArrayName(resource)
          << ", sizeof " << ArrayName(resource) << "},\n";
    out << "};\n\n";
  }
  if (!names.empty()) {
    out << "const RESOURCE_NAME Names[] = {\n";
    for (const ResourceNameEntry& name : names)
      out << "    {" << Literal(name.name) << ", " << SpellingOf(name.kind).typeConstant << ", " << name.id << "},\n";
    out << "};\n\n";
  }
  out << "}  // namespace\n\n"
      << "const MODULE_RESOURCES ProgramResources{" << (resources.empty() ? "{}" : "Resources") << ", "
      << (names.empty() ? "{}" : "Names") << "};\n";
  return out.str();
}
