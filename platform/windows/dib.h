// Device-independent bitmaps of 4 bits per pixel, uncompressed: reading them
// into plain pixels. No Qt here.
#pragma once

#include "windows.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct DibPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // row 0 at the top; alpha 0 where an icon's mask is set
};

// A bitmap resource: BITMAPINFOHEADER, palette, bits (bottom-up rows).
std::optional<DibPixels> ReadBitmapDib(std::span<const BYTE> bytes);
// An icon resource: the same with the height doubled and a 1-bit mask after the bits.
std::optional<DibPixels> ReadIconDib(std::span<const BYTE> bytes);
