// A bounds-checked cursor over bytes, reading little-endian fields one after
// another. Every bounds check of the binary resource readers lives here: a read
// past the end yields zero (or an empty string or span) and marks the reader
// failed for good, so a caller reads a whole record field by field and asks
// Failed() once at the end. Every read's value must be used; a field that is
// not wanted is skipped by its size.
#pragma once

#include "windows.h"

#include <cstddef>
#include <span>
#include <string>

class ByteReader {
 public:
  explicit ByteReader(std::span<const BYTE> bytes) : bytes_(bytes) {}

  [[nodiscard]] BYTE Byte();
  [[nodiscard]] WORD Word();
  [[nodiscard]] SHORT Short();  // a signed 16-bit field
  [[nodiscard]] DWORD Dword();
  [[nodiscard]] LONG Long();
  // The next byte, without moving on (0 and failed at the end).
  [[nodiscard]] BYTE PeekByte();
  // A NUL-terminated string; the NUL is consumed. Fails when no NUL follows.
  [[nodiscard]] std::string String();
  // The next `count` bytes (empty, and failed, when fewer remain).
  [[nodiscard]] std::span<const BYTE> Bytes(std::size_t count);
  // A block of `count` records of `size` bytes each (empty, and failed, when
  // fewer remain; the product is checked before it is formed).
  [[nodiscard]] std::span<const BYTE> Block(std::size_t count, std::size_t size);
  // Moves past `count` bytes (failed when fewer remain).
  void Skip(std::size_t count) { static_cast<void>(Bytes(count)); }

  [[nodiscard]] bool Failed() const { return failed_; }
  [[nodiscard]] bool AtEnd() const { return position_ == bytes_.size(); }
  [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - position_; }

 private:
  std::span<const BYTE> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};
