#pragma once
// A byte-order mark of text in 16- or 32-bit units at the start of a file:
// FF FE, FE FF, 00 00 FE FF (FF FE 00 00 begins with FF FE). Such text is
// full of NUL bytes, and its line ends are not bytes.

#include <cstddef>
#include <cstring>

inline bool StartsWithUnitMark(const char* bytes, std::size_t size) {
  const auto starts_with = [&](const char* mark, std::size_t length) {
    return size >= length && std::memcmp(bytes, mark, length) == 0;
  };
  return starts_with("\xFF\xFE", 2) || starts_with("\xFE\xFF", 2) || starts_with("\0\0\xFE\xFF", 4);
}
