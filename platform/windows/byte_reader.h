// A bounds-checked cursor over bytes, reading little-endian fields one after
// another. Every bounds check of the binary resource readers lives here: a read
// past the end yields zero (or an empty string or span) and marks the reader
// failed for good, so a caller reads a whole record field by field and asks
// Failed() once at the end.
#pragma once

#include "windows.h"

#include <cstddef>
#include <span>
#include <string>

class ByteReader {
 public:
  explicit ByteReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  BYTE Byte();
  WORD Word();
  SHORT Short();  // a signed 16-bit field
  DWORD Dword();
  LONG Long();
  // The next byte, without moving on (0 and failed at the end).
  BYTE PeekByte();
  // A NUL-terminated string; the NUL is consumed. Fails when no NUL follows.
  std::string String();
  // The next `count` bytes (empty, and failed, when fewer remain).
  std::span<const BYTE> Bytes(std::size_t count);
  // A block of `count` records of `size` bytes each (empty, and failed, when
  // fewer remain; the product is checked before it is formed).
  std::span<const BYTE> Block(std::size_t count, std::size_t size);

  bool Failed() const { return failed_; }
  bool AtEnd() const { return position_ == bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const BYTE> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};
