#include "windows/dib.h"

#include "windows/byte_reader.h"

namespace {

constexpr DWORD BI_RGB = 0;  // uncompressed
constexpr DWORD MOST_COLOURS = 1u << DIB_BITS_PER_PIXEL;
constexpr std::uint32_t OPAQUE = 0xFF000000;

struct DibHeader {
  DWORD size = 0;   // of the header itself
  LONG width = 0;
  LONG height = 0;  // positive: rows stored bottom-up
  WORD planes = 0;
  WORD bitCount = 0;
  DWORD compression = 0;
  DWORD coloursUsed = 0;
};

DibHeader ReadHeader(ByteReader& in) {
  DibHeader header;
  header.size = in.Dword();
  header.width = in.Long();
  header.height = in.Long();
  header.planes = in.Word();
  header.bitCount = in.Word();
  header.compression = in.Dword();
  in.Skip(4);  // size of the bits: may be 0 for uncompressed bits
  in.Skip(8);  // horizontal and vertical resolution
  header.coloursUsed = in.Dword();
  in.Skip(4);  // important colours
  if (header.size > DIB_INFO_HEADER_SIZE) in.Skip(header.size - DIB_INFO_HEADER_SIZE);  // a longer header's further fields
  return header;
}

bool IsFourBitUncompressed(const DibHeader& header) {
  return header.size >= DIB_INFO_HEADER_SIZE && header.width > 0 && header.height > 0 && header.planes == 1 &&
         header.bitCount == DIB_BITS_PER_PIXEL && header.compression == BI_RGB &&
         header.coloursUsed <= MOST_COLOURS;
}

// RGBQUAD entries (blue, green, red, reserved) as opaque ARGB.
std::vector<std::uint32_t> ReadPalette(ByteReader& in, DWORD coloursUsed) {
  std::vector<std::uint32_t> palette(coloursUsed == 0 ? MOST_COLOURS : coloursUsed);
  for (std::uint32_t& colour : palette) {
    std::uint32_t blue = in.Byte(), green = in.Byte(), red = in.Byte();
    in.Skip(1);  // reserved
    colour = OPAQUE | (red << 16) | (green << 8) | blue;
  }
  return palette;
}

// Row `y` counted from the top, in bits stored bottom-up.
std::span<const BYTE> RowFromTop(std::span<const BYTE> bits, std::size_t rowBytes, int height, int y) {
  return bits.subspan(static_cast<std::size_t>(height - 1 - y) * rowBytes, rowBytes);
}

// The colour bits of a width x height image; nullopt when they end too soon or
// name a colour the palette does not have.
std::optional<DibPixels> ReadColourBits(ByteReader& in, LONG width, LONG height,
                                        const std::vector<std::uint32_t>& palette) {
  std::size_t rowBytes = DibRowBytes(width, DIB_BITS_PER_PIXEL);
  std::span<const BYTE> bits = in.Block(static_cast<std::size_t>(height), rowBytes);
  if (in.Failed()) return std::nullopt;
  DibPixels pixels{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    std::span<const BYTE> row = RowFromTop(bits, rowBytes, height, y);
    for (int x = 0; x < width; ++x) {
      BYTE pair = row[static_cast<std::size_t>(x / 2)];
      std::size_t index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
      if (index >= palette.size()) return std::nullopt;
      pixels.argb[static_cast<std::size_t>(y) * width + x] = palette[index];
    }
  }
  return pixels;
}

// Makes the pixels whose bit is set in the 1-bit mask that follows transparent.
bool ApplyMask(ByteReader& in, DibPixels& pixels) {
  std::size_t rowBytes = DibRowBytes(pixels.width, 1);
  std::span<const BYTE> mask = in.Block(static_cast<std::size_t>(pixels.height), rowBytes);
  if (in.Failed()) return false;
  for (int y = 0; y < pixels.height; ++y) {
    std::span<const BYTE> row = RowFromTop(mask, rowBytes, pixels.height, y);
    for (int x = 0; x < pixels.width; ++x) {
      if ((row[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1)
        pixels.argb[static_cast<std::size_t>(y) * pixels.width + x] &= ~OPAQUE;
    }
  }
  return true;
}

}  // namespace

std::size_t DibRowBytes(LONG width, int bitsPerPixel) {
  return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

std::optional<DibPixels> ReadBitmapDib(std::span<const BYTE> bytes) {
  ByteReader in(bytes);
  DibHeader header = ReadHeader(in);
  if (in.Failed() || !IsFourBitUncompressed(header)) return std::nullopt;
  std::vector<std::uint32_t> palette = ReadPalette(in, header.coloursUsed);
  return ReadColourBits(in, header.width, header.height, palette);
}

std::optional<DibPixels> ReadIconDib(std::span<const BYTE> bytes) {
  ByteReader in(bytes);
  DibHeader header = ReadHeader(in);
  // The header's height counts the colour rows and the mask rows.
  if (in.Failed() || !IsFourBitUncompressed(header) || header.height % 2 != 0) return std::nullopt;
  std::vector<std::uint32_t> palette = ReadPalette(in, header.coloursUsed);
  std::optional<DibPixels> pixels = ReadColourBits(in, header.width, header.height / 2, palette);
  if (!pixels || !ApplyMask(in, *pixels)) return std::nullopt;
  return pixels;
}
