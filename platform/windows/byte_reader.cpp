/*
 * Reads little-endian fields from a byte span. The cursor moves only in Bytes, so a failed read
 * leaves the position where it was, and the failure flag makes each later read fail too.
 */
#include "windows/byte_reader.h"

std::span<const BYTE> ByteReader::Bytes(std::size_t count) {
  if (failed_ || count > Remaining()) {
    failed_ = true;
    return {};
  }
  std::span<const BYTE> taken = bytes_.subspan(position_, count);
  position_ += count;
  return taken;
}

std::span<const BYTE> ByteReader::Block(std::size_t count, std::size_t size) {
  // Dividing avoids an overflow in count * size: with 10 bytes left and size 4, 10 / 4 = 2, so 3
  // records are refused. Size 0 skips the division and takes no bytes.
  if (size != 0 && count > Remaining() / size) {
    failed_ = true;
    return {};
  }
  return Bytes(count * size);
}

BYTE ByteReader::Byte() {
  std::span<const BYTE> b = Bytes(1);
  return b.empty() ? 0 : b[0];
}

WORD ByteReader::Word() {
  std::span<const BYTE> b = Bytes(2);
  return b.empty() ? 0 : static_cast<WORD>(b[0] | (b[1] << 8));
}

SHORT ByteReader::Short() { return static_cast<SHORT>(Word()); }

DWORD ByteReader::Dword() {
  std::span<const BYTE> b = Bytes(4);
  if (b.empty()) return 0;
  return DWORD(b[0]) | (DWORD(b[1]) << 8) | (DWORD(b[2]) << 16) | (DWORD(b[3]) << 24);
}

LONG ByteReader::Long() { return static_cast<LONG>(Dword()); }

BYTE ByteReader::PeekByte() {
  if (failed_ || AtEnd()) {
    failed_ = true;
    return 0;
  }
  return bytes_[position_];
}

std::string ByteReader::String() {
  std::string text;
  // Byte gives 0 both for the NUL and at the end of the data, so the loop stops either way;
  // failed_ tells the two apart, and a text without its NUL is dropped.
  for (BYTE c = Byte(); c != 0; c = Byte()) text.push_back(static_cast<char>(c));
  if (failed_) text.clear();
  return text;
}
