// The program icon and the About button's face: 4-bit uncompressed DIBs with
// the VGA palette, drawn as the program's look needs them.
#include "program_resource_bytes.h"

#include "windows/byte_reader.h"
#include "windows/dib.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

constexpr std::size_t INFO_HEADER_SIZE = 40;
constexpr std::size_t PALETTE_SIZE = 16 * 4;

// Members stand in the order of the stored header, which ReadInfoHeader relies on when it fills
// them by position.
struct InfoHeader {
  DWORD size;
  LONG width, height;
  WORD planes, bitCount;
  DWORD compression, imageSize;
  LONG xPixelsPerMetre, yPixelsPerMetre;
  DWORD coloursUsed, coloursImportant;
};

// Braces evaluate their initialisers from left to right, so each read takes the next stored field.
// Ordinary call arguments would have no such fixed order.
InfoHeader ReadInfoHeader(ByteReader& in) {
  return {in.Dword(), in.Long(), in.Long(), in.Word(),  in.Word(), in.Dword(),
          in.Dword(), in.Long(), in.Long(), in.Dword(), in.Dword()};
}

// Checks the header of a 4-bit uncompressed DIB, then the palette after it.
void ExpectFourBitVgaDib(std::span<const BYTE> bytes, LONG width, LONG headerHeight, std::size_t bitsSize) {
  // The size must match exactly: the icon gives 40 + 64 + 640 = 744 bytes, the button face 40 + 64
  // + 1248 = 1352. ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(bytes.size(), INFO_HEADER_SIZE + PALETTE_SIZE + bitsSize);
  ByteReader in(bytes);
  InfoHeader header = ReadInfoHeader(in);
  EXPECT_EQ(header.size, INFO_HEADER_SIZE);
  EXPECT_EQ(header.width, width);
  EXPECT_EQ(header.height, headerHeight);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, 4);
  EXPECT_EQ(header.compression, 0u);
  // In a 4-bit DIB, 0 means the full palette of 16.
  EXPECT_TRUE(header.coloursUsed == 0 || header.coloursUsed == 16);
  for (std::uint32_t rgb : VGA_COLOURS) {
    // Entries are stored blue first, so 0x000080 lies in the bytes as 80 00 00 00. The declarators
    // are evaluated in order, one byte each.
    BYTE blue = in.Byte(), green = in.Byte(), red = in.Byte(), reserved = in.Byte();
    EXPECT_EQ((std::uint32_t(red) << 16) | (green << 8) | blue, rgb);
    EXPECT_EQ(reserved, 0);
  }
  EXPECT_FALSE(in.Failed());
}

// Reads decoded pixels by column and row, counted from the upper left. It keeps a reference, so
// the DibPixels must outlive it.
class Pixels {
 public:
  explicit Pixels(const DibPixels& pixels) : pixels_(pixels) {}
  // Rows lie one after another: in the 32-pixel icon, x 1 and y 29 give index 29 * 32 + 1 = 929.
  // Coordinates are not checked against the image.
  std::uint32_t At(int x, int y) const { return pixels_.argb[static_cast<std::size_t>(y) * pixels_.width + x]; }
  // The colours inside a rectangle (inclusive corners).
  std::set<std::uint32_t> ColoursIn(int left, int top, int right, int bottom) const {
    std::set<std::uint32_t> colours;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) colours.insert(At(x, y));
    return colours;
  }
  // The rows in which a pixel satisfying `match` lies inside the columns.
  template <typename Match>
  std::vector<int> RowsWhere(int left, int right, Match match) const {
    std::vector<int> rows;
    for (int y = 0; y < pixels_.height; ++y)
      for (int x = left; x <= right; ++x)
        if (match(x, y, At(x, y))) {
          // One match is enough: the break keeps each row in the list once, in rising order.
          rows.push_back(y);
          break;
        }
    return rows;
  }

 private:
  const DibPixels& pixels_;
};

// A rectangle of an image (inclusive corners) and the colours found in it.
struct Area {
  const char* what;
  int left, top, right, bottom;
  std::set<std::uint32_t> colours;
};

// Sets are compared for equality, so an area fails both when it holds an unlisted colour and when
// a listed one is absent.
void ExpectAreas(const Pixels& pixels, const std::vector<Area>& areas) {
  for (const Area& area : areas)
    EXPECT_EQ(pixels.ColoursIn(area.left, area.top, area.right, area.bottom), area.colours) << area.what;
}

// The pixels of one of the program's images, checked for their size.
DibPixels ProgramImage(std::optional<DibPixels> (*read)(std::span<const BYTE>), WORD id, LPCSTR type,
                       int width, int height) {
  // EXPECT is used below because ASSERT cannot return from a function with a result.
  std::optional<DibPixels> image = read(ProgramResourceBytes(MAKEINTRESOURCE(id), type));
  EXPECT_TRUE(image && image->width == width && image->height == height) << "image " << id;
  // A failed check returns an empty image, whose empty argb tells the test to stop before it reads
  // pixels.
  return image && image->width == width && image->height == height ? *image : DibPixels{};
}

// Both ends are included: Range(5, 13) has nine values.
std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int v = first; v <= last; ++v) values.push_back(v);
  return values;
}

}  // namespace

TEST(ProgramIcon, IsA32By32FourBitDibWithTheVgaPaletteAndAnAllZeroMask) {
  constexpr std::size_t COLOUR_BITS = 16 * 32, MASK_BITS = 4 * 32;  // rows of 16 and 4 bytes
  std::span<const BYTE> bytes = ProgramResourceBytes(MAKEINTRESOURCE(601), RT_ICON);
  ExpectFourBitVgaDib(bytes, 32, 64, COLOUR_BITS + MASK_BITS);
  std::span<const BYTE> mask = bytes.last(MASK_BITS);
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 0), static_cast<long>(MASK_BITS));
}

TEST(ProgramIcon, IsACyanSquareWithItsBorderDiagonalAndRedLetters) {
  DibPixels icon = ProgramImage(ReadIconDib, 601, RT_ICON, 32, 32);
  if (icon.argb.empty()) return;
  Pixels pixels(icon);
  using namespace argb;
  ExpectAreas(pixels, {
                          {"top border", 0, 0, 31, 0, {BLACK}},
                          {"left border", 0, 0, 0, 31, {BLACK}},
                          {"bottom border, two rows", 0, 30, 31, 31, {BLACK}},
                          {"right border, two columns", 30, 0, 31, 31, {BLACK}},
                          {"upper left corner inside", 1, 1, 2, 2, {CYAN}},
                          {"lower right corner inside", 28, 28, 29, 29, {CYAN}},
                          {"the square", 1, 1, 29, 29, {BLACK, RED, CYAN}},
                      });
  // The diagonal, lower left to upper right.
  for (int x = 1; x <= 29; ++x) EXPECT_EQ(pixels.At(x, 30 - x), BLACK) << "x " << x;
  // The letters: red, nine rows high, CR above the diagonal and LF below it.
  auto aboveDiagonal = [](int x, int y, std::uint32_t c) { return c == RED && x + y < 30; };
  // On the diagonal x + y is 30; smaller sums lie to its upper left, larger ones to its lower
  // right.
  auto belowDiagonal = [](int x, int y, std::uint32_t c) { return c == RED && x + y > 30; };
  std::vector<int> crRows = pixels.RowsWhere(1, 29, aboveDiagonal);
  std::vector<int> lfRows = pixels.RowsWhere(1, 29, belowDiagonal);
  ASSERT_FALSE(crRows.empty());
  ASSERT_FALSE(lfRows.empty());
  // The list must be nine consecutive rows; a gap inside the letters would break the match.
  EXPECT_EQ(crRows, Range(crRows.front(), crRows.front() + 8));
  EXPECT_EQ(lfRows, Range(lfRows.front(), lfRows.front() + 8));
  EXPECT_LT(crRows.back(), lfRows.front());
}

TEST(AboutButtonFace, IsA64By39FourBitDibWithTheVgaPalette) {
  // 64 pixels of 4 bits fill 32 bytes, already a multiple of four, so rows need no padding.
  constexpr std::size_t ROW_BYTES = 32;
  ExpectFourBitVgaDib(ProgramResourceBytes(MAKEINTRESOURCE(1501), RT_BITMAP), 64, 39, ROW_BYTES * 39);
}

TEST(AboutButtonFace, IsARaisedButtonWithAQuestionMarkAndTheWordAbout) {
  DibPixels face = ProgramImage(ReadBitmapDib, 1501, RT_BITMAP, 64, 39);
  if (face.argb.empty()) return;
  Pixels pixels(face);
  using namespace argb;
  // The frame ends at column 62, leaving column 63 white. Highlight and shadow ranges stop short
  // of the corners where they meet, so those pixels are not pinned down here.
  ExpectAreas(pixels, {
                          {"frame top", 0, 0, 62, 0, {BLACK}},
                          {"frame bottom", 0, 38, 62, 38, {BLACK}},
                          {"frame left", 0, 0, 0, 38, {BLACK}},
                          {"frame right", 62, 0, 62, 38, {BLACK}},
                          {"last column", 63, 0, 63, 38, {WHITE}},
                          {"highlight along the top", 1, 1, 58, 2, {WHITE}},
                          {"highlight along the left", 1, 1, 2, 34, {WHITE}},
                          {"shadow along the bottom", 4, 36, 61, 37, {GRAY}},
                          {"shadow along the right", 60, 4, 61, 37, {GRAY}},
                          {"face corners", 3, 3, 3, 3, {SILVER}},
                          {"face corners", 59, 35, 59, 35, {SILVER}},
                          {"question mark on the left half", 3, 3, 31, 35, {SILVER, CYAN, TEAL, DARK_BLUE, GRAY}},
                          {"only the word on the right half", 32, 3, 59, 35, {SILVER, BLACK}},
                      });
  // The word on the right half: black exactly on rows 16 to 24.
  auto black = [](int, int, std::uint32_t c) { return c == BLACK; };
  // Rows 0 and 38 are the frame's top and bottom, since the scan covers the whole height; its
  // right side at column 62 lies outside.
  EXPECT_EQ(pixels.RowsWhere(32, 59, black), (std::vector<int>{0, 16, 17, 18, 19, 20, 21, 22, 23, 24, 38}));
}
