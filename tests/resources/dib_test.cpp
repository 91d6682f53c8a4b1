// Reading 4-bit DIBs: the mask's rows, and damaged bytes rejected cleanly.
#include "program_resource_bytes.h"

#include "windows/dib.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Byte positions inside the 40-byte BITMAPINFOHEADER that starts both resources; PutDword and the
// direct byte writes below use them to damage one field.
constexpr std::size_t BIT_COUNT_OFFSET = 14, COMPRESSION_OFFSET = 16, COLOURS_USED_OFFSET = 32;
constexpr std::size_t HEIGHT_OFFSET = 8;

// The resource bytes are const, so the tests change copies.
std::vector<BYTE> Copy(std::span<const BYTE> bytes) { return {bytes.begin(), bytes.end()}; }
std::vector<BYTE> IconBytes() { return Copy(ProgramResourceBytes(MAKEINTRESOURCE(601), RT_ICON)); }
std::vector<BYTE> BitmapBytes() { return Copy(ProgramResourceBytes(MAKEINTRESOURCE(1501), RT_BITMAP)); }

// Writes the low byte first, as DIB fields are stored: -39 becomes D9 FF FF FF. The four bytes
// from offset must exist, since nothing checks the range.
void PutDword(std::vector<BYTE>& bytes, std::size_t offset, DWORD value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
}

}  // namespace

TEST(Dib, AMaskBitMakesItsPixelTransparentCountingRowsFromTheBottom) {
  std::vector<BYTE> bytes = IconBytes();
  ASSERT_FALSE(bytes.empty());
  // Mask rows of a 32-pixel icon take 4 bytes, so size() - 4 is the first byte of the last stored
  // row, and 0x80 sets its leftmost bit.
  bytes[bytes.size() - 4] = 0x80;  // the last mask row is the top row; its first bit is pixel 0
  std::optional<DibPixels> icon = ReadIconDib(bytes);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->argb[0] >> 24, 0u);
  EXPECT_EQ(icon->argb[1] >> 24, 0xFFu);
  EXPECT_EQ(std::count_if(icon->argb.begin(), icon->argb.end(), [](std::uint32_t p) { return p >> 24 == 0; }), 1);
}

TEST(Dib, EveryTruncationIsRejected) {
  std::vector<BYTE> icon = IconBytes(), bitmap = BitmapBytes();
  // Length 0 tries empty input; the loop stops one byte short of the whole, which would be
  // accepted.
  for (std::size_t length = 0; length < icon.size(); ++length)
    EXPECT_FALSE(ReadIconDib(std::span(icon).first(length))) << "icon length " << length;
  for (std::size_t length = 0; length < bitmap.size(); ++length)
    EXPECT_FALSE(ReadBitmapDib(std::span(bitmap).first(length))) << "bitmap length " << length;
}

TEST(Dib, HeadersOfAnotherFormAreRejected) {
  const std::vector<std::pair<const char*, std::function<void(std::vector<BYTE>&)>>> faults{
      {"a short header", [](std::vector<BYTE>& b) { PutDword(b, 0, 12); }},
      {"8 bits a pixel", [](std::vector<BYTE>& b) { b[BIT_COUNT_OFFSET] = 8; }},
      {"run-length compressed", [](std::vector<BYTE>& b) { PutDword(b, COMPRESSION_OFFSET, 2); }},
      {"17 colours", [](std::vector<BYTE>& b) { PutDword(b, COLOURS_USED_OFFSET, 17); }},
      {"a pixel beyond a 2-colour palette", [](std::vector<BYTE>& b) { PutDword(b, COLOURS_USED_OFFSET, 2); }},
      {"no rows", [](std::vector<BYTE>& b) { PutDword(b, HEIGHT_OFFSET, 0); }},
      {"rows stored top-down", [](std::vector<BYTE>& b) { PutDword(b, HEIGHT_OFFSET, static_cast<DWORD>(-39)); }},
      {"a huge width", [](std::vector<BYTE>& b) { PutDword(b, 4, 0x7FFFFFFF); }},
  };
  for (const auto& [what, fault] : faults) {
    // A fresh copy each round keeps one fault from hiding another.
    std::vector<BYTE> bitmap = BitmapBytes();
    fault(bitmap);
    EXPECT_FALSE(ReadBitmapDib(bitmap)) << what;
  }
  std::vector<BYTE> oddIcon = IconBytes();
  // The real height is 64, 32 rows of each kind; 63 cannot be halved evenly.
  PutDword(oddIcon, HEIGHT_OFFSET, 63);  // an icon's height counts colour and mask rows
  EXPECT_FALSE(ReadIconDib(oddIcon));
}
