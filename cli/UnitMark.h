#pragma once
// A byte-order mark of text in 16- or 32-bit units at the start of a file.
// Such text is full of NUL bytes, and its line ends are not bytes.

#include <cstddef>
#include <string_view>

#include "engine/ByteOrderMark.h"

inline bool StartsWithUnitMark(const char* bytes, std::size_t size) {
  const std::optional<UnitForm> form = UnitFormFromMark(std::string_view(bytes, size), true);
  return form.has_value() && !form->InBytes();
}
