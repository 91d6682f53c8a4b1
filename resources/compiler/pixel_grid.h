// An image kept as an editable text grid, one character per pixel:
//
//   # comment lines start with #
//   size 32 32                  width and height in pixels
//   colour c cyan               a character and the VGA colour it stands for
//   colour # black              (names as in vga_palette.h)
//   pixels                      then exactly `height` rows of `width` characters,
//   ####...                     the top row first
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // VGA palette indices, row 0 at the top

  std::uint8_t At(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a grid; throws SourceError at the first fault.
IndexedImage ReadPixelGrid(const std::filesystem::path& file);
