// The writing side of ByteReader: appends little-endian fields and
// NUL-terminated strings to a growing byte vector.
#pragma once

#include "windows.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

class ByteWriter {
 public:
  void Byte(BYTE value) { bytes_.push_back(value); }
  void Word(WORD value) {
    Byte(static_cast<BYTE>(value & 0xFF));
    Byte(static_cast<BYTE>(value >> 8));
  }
  void Short(SHORT value) { Word(static_cast<WORD>(value)); }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Long(LONG value) { Dword(static_cast<DWORD>(value)); }
  // The characters followed by a NUL.
  void String(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    Byte(0);
  }
  void Bytes(std::span<const BYTE> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

  std::vector<BYTE> Take() { return std::move(bytes_); }

 private:
  std::vector<BYTE> bytes_;
};
