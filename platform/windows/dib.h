// Device-independent bitmaps of 4 bits per pixel, uncompressed: their layout,
// which the resource compiler writes, and reading them into plain pixels. No
// Qt here.
#pragma once

#include "windows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

constexpr DWORD DIB_INFO_HEADER_SIZE = 40;  // BITMAPINFOHEADER
constexpr WORD DIB_BITS_PER_PIXEL = 4;

// The bytes of one row of `width` pixels: rows are padded to whole 32-bit words.
std::size_t DibRowBytes(LONG width, int bitsPerPixel);

struct DibPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // row 0 at the top; alpha 0 where an icon's mask is set
};

// A bitmap resource: BITMAPINFOHEADER, palette, bits (bottom-up rows).
[[nodiscard]] std::optional<DibPixels> ReadBitmapDib(std::span<const BYTE> bytes);
// An icon resource: the same with the height doubled and a 1-bit mask after the bits.
[[nodiscard]] std::optional<DibPixels> ReadIconDib(std::span<const BYTE> bytes);
