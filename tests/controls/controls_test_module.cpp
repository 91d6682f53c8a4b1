/*
 * Builds a resource module in memory, so the tests need no resource file. A dialog template and a
 * 4-bit bitmap are written as bytes when the program starts, listed in resource tables, and handed
 * out as a module instance. The bitmap and the image the tests expect both take their colours from
 * one formula, so they agree only if the bitmap is written and read back correctly.
 */
#include "controls_test_module.h"

#include "TestTemplates.h"
#include "windows/dialog_template.h"
#include "windows/resources.h"

#include <array>
#include <vector>

namespace {

constexpr int PictureWidth = 9;  // odd, so the last byte of a row holds one pixel
constexpr int PictureHeight = 5;

// The standard 16 colours, as (red, green, blue).
constexpr std::array<std::array<BYTE, 3>, 16> VgaColours = {{
    {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// Neighbours differ by 1 along a row and by 3 down a column, so a shifted, flipped or swapped
// pixel shows. Pixel (8, 4) gives 20 % 16 = 4.
int ColourIndexAt(int x, int y) { return (x + 3 * y) % 16; }

void PutDword(std::vector<BYTE>& out, DWORD value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}
void PutWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}

// A 4-bit uncompressed DIB: header, palette, rows bottom-up padded to 4 bytes.
std::vector<BYTE> PictureDib() {
  std::vector<BYTE> out;
  PutDword(out, 40);
  PutDword(out, PictureWidth);
  PutDword(out, PictureHeight);
  PutWord(out, 1);
  PutWord(out, 4);
  for (int i = 0; i < 6; ++i) PutDword(out, 0);  // compression, size, resolutions, colours
  for (const auto& [red, green, blue] : VgaColours) out.insert(out.end(), {blue, green, red, 0});
  // Rows are rounded up to whole 32-bit units: 9 pixels take 36 bits, (36 + 31) / 32 = 2 units, so
  // 8 bytes.
  const int rowBytes = (PictureWidth * 4 + 31) / 32 * 4;
  for (int y = PictureHeight - 1; y >= 0; --y) {
    std::vector<BYTE> row(rowBytes, 0);
    // The left pixel of a pair goes in the high half of the byte. The top row becomes 01 23 45 67
    // 80, then three zero bytes of padding.
    for (int x = 0; x < PictureWidth; ++x) row[x / 2] |= static_cast<BYTE>(ColourIndexAt(x, y) << (x % 2 == 0 ? 4 : 0));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

DialogItemTemplate LibraryControl(const char* className, WORD id, DWORD style, WORD x, WORD y, WORD cx, WORD cy) {
  return ControlItem(className, id, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, "Button");
}

std::vector<BYTE> ShadedDialog() {
  return WriteDialogTemplate(DialogOf("Shaded", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 10, 10,
                                      142, 80,
                                      {
                                          LibraryControl("BorBtn", IDOK, WS_TABSTOP, 10, 50, 32, 20),
                                          LibraryControl("BorBtn", IDCANCEL, WS_TABSTOP, 55, 50, 32, 20),
                                          LibraryControl("BorBtn", PictureButtonId, WS_TABSTOP, 100, 50, 32, 20),
                                          LibraryControl("BorShade", ShadeId, 2, 0, 40, 142, 1),
                                      },
                                      "BorDlg"));
}

// These two must stay above the tables: globals of one source file are initialised in order, and
// the tables keep pointers into the vectors' storage.
const std::vector<BYTE> picture = PictureDib();
const std::vector<BYTE> shadedDialog = ShadedDialog();

const RESOURCE resources[] = {
    {RT_DIALOG, 1, shadedDialog.data(), shadedDialog.size()},
    {RT_BITMAP, 1000 + PictureButtonId, picture.data(), picture.size()},
};
const RESOURCE_NAME names[] = {{"SHADED_DIALOG", RT_DIALOG, 1}};
const MODULE_RESOURCES testResources{resources, names};

}  // namespace

HINSTANCE ControlsTestModule() { return ModuleInstance(testResources); }

QImage PictureOfButton501() {
  QImage image(PictureWidth, PictureHeight, QImage::Format_ARGB32);
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const auto& [red, green, blue] = VgaColours[ColourIndexAt(x, y)];
      image.setPixel(x, y, qRgb(red, green, blue));
    }
  }
  return image;
}
