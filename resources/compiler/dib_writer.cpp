/*
 * Builds the bytes of 16-colour images in layers: the header, palette and pixel writers make up a
 * DIB, and the two file writers put a file header in front of a finished one. The DIB comes first
 * because the file headers state its size.
 */
#include "dib_writer.h"

#include "vga_palette.h"

#include "windows/byte_writer.h"
#include "windows/dib.h"

namespace {

constexpr DWORD FILE_HEADER_SIZE = 14;
constexpr DWORD ICON_DIRECTORY_SIZE = 6 + 16;  // the directory and its one entry
constexpr LONG PIXELS_PER_METRE = 3780;        // 96 pixels per inch

// A row 5 pixels wide needs 20 bits, so 3 bytes, and is padded to 4; a 32 by 32 image takes 16 *
// 32 = 512 bytes.
std::size_t ColourBitsSize(const IndexedImage& image) {
  return DibRowBytes(image.width, DIB_BITS_PER_PIXEL) * image.height;
}
std::size_t MaskSize(const IndexedImage& image) { return DibRowBytes(image.width, 1) * image.height; }

void WriteInfoHeader(ByteWriter& out, const IndexedImage& image, LONG height, std::size_t bitsSize) {
  out.Dword(DIB_INFO_HEADER_SIZE);
  out.Long(image.width);
  out.Long(height);
  out.Word(1);               // planes
  out.Word(DIB_BITS_PER_PIXEL);
  out.Dword(0);              // uncompressed
  out.Dword(static_cast<DWORD>(bitsSize));
  out.Long(PIXELS_PER_METRE);
  out.Long(PIXELS_PER_METRE);
  out.Dword(0);              // colours used: all 16
  out.Dword(0);              // colours important: all
}

// Blue comes first and a zero byte fills each entry to four bytes, the layout of a Windows
// RGBQUAD.
void WritePalette(ByteWriter& out) {
  for (const PaletteColour& colour : VGA_PALETTE) {
    out.Byte(colour.blue);
    out.Byte(colour.green);
    out.Byte(colour.red);
    out.Byte(0);
  }
}

// Two pixels a byte, the left one in the high half; the bottom row first.
void WriteColourBits(ByteWriter& out, const IndexedImage& image) {
  std::size_t rowBytes = DibRowBytes(image.width, DIB_BITS_PER_PIXEL);
  for (int y = image.height - 1; y >= 0; --y) {
    // The row must start as zeros: the pixels are ORed in, and the padding is never written to.
    std::vector<BYTE> row(rowBytes, 0);
    // x / 2 picks the byte and the parity of x its half, so neighbours 3 and 10 become 0x3A; an
    // odd width leaves the last low half 0.
    for (int x = 0; x < image.width; ++x)
      row[static_cast<std::size_t>(x / 2)] |= static_cast<BYTE>((image.At(x, y) & 0x0F) << (x % 2 == 0 ? 4 : 0));
    out.Bytes(row);
  }
}

}  // namespace

std::vector<BYTE> BitmapDib(const IndexedImage& image) {
  ByteWriter out;
  WriteInfoHeader(out, image, image.height, ColourBitsSize(image));
  WritePalette(out);
  WriteColourBits(out, image);
  return out.Take();
}

std::vector<BYTE> IconDib(const IndexedImage& image) {
  ByteWriter out;
  // The stated height counts the colour rows and the mask rows together: a 32 by 32 icon states
  // 64, and 512 + 128 = 640 bytes of bits.
  WriteInfoHeader(out, image, 2 * image.height, ColourBitsSize(image) + MaskSize(image));
  WritePalette(out);
  WriteColourBits(out, image);
  out.Bytes(std::vector<BYTE>(MaskSize(image), 0));
  return out.Take();
}

std::vector<BYTE> BmpFile(const IndexedImage& image) {
  std::vector<BYTE> dib = BitmapDib(image);
  ByteWriter out;
  out.Byte('B');
  out.Byte('M');
  out.Dword(static_cast<DWORD>(FILE_HEADER_SIZE + dib.size()));
  out.Word(0);
  out.Word(0);
  // 14 + 40 + 4 * 16 = 118, counted from the start of the file.
  out.Dword(FILE_HEADER_SIZE + DIB_INFO_HEADER_SIZE + 4 * VGA_PALETTE.size());  // where the bits start
  out.Bytes(dib);
  return out.Take();
}

std::vector<BYTE> IcoFile(const IndexedImage& image) {
  std::vector<BYTE> dib = IconDib(image);
  ByteWriter out;
  out.Word(0);  // reserved
  out.Word(1);  // an icon file
  out.Word(1);  // one image
  out.Byte(static_cast<BYTE>(image.width));   // 256 is written as 0
  out.Byte(static_cast<BYTE>(image.height));
  out.Byte(static_cast<BYTE>(VGA_PALETTE.size()));
  out.Byte(0);  // reserved
  out.Word(1);  // planes
  out.Word(DIB_BITS_PER_PIXEL);
  out.Dword(static_cast<DWORD>(dib.size()));
  out.Dword(ICON_DIRECTORY_SIZE);
  out.Bytes(dib);
  return out.Take();
}
