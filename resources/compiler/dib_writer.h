// Writing an indexed image as a 4-bit uncompressed DIB with the VGA palette:
// as a bitmap or icon resource, and as a .bmp or .ico file of its own.
#pragma once

#include "pixel_grid.h"

#include "windows/windows.h"

#include <vector>

// BITMAPINFOHEADER, the 16 colours, the bits (rows bottom-up, padded to 4 bytes).
std::vector<BYTE> BitmapDib(const IndexedImage& image);
// The same with the header's height doubled and an all-zero 1-bit mask after
// the bits: every pixel opaque.
std::vector<BYTE> IconDib(const IndexedImage& image);

// A .bmp file: the file header, then BitmapDib.
std::vector<BYTE> BmpFile(const IndexedImage& image);
// A .ico file holding one image (sides up to 256 pixels): the directory, then IconDib.
std::vector<BYTE> IcoFile(const IndexedImage& image);
