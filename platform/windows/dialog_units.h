// Dialog units: a horizontal unit is a quarter of the average width of the
// dialog font's 52 letters, a vertical unit an eighth of its height.
//
// The font: "System" at 10 points, the font that the templates name, stands
// as DejaVu Sans at 13 pixels (10 points at 96 dots per inch): an average
// letter of 8 pixels and a height of 15, so 4 x 8 dialog units are 8 x 15
// pixels. Pixel sizes keep the result the same on every screen's dots per
// inch; Qt scales logical pixels on dense screens.
#pragma once

#include "windows/dialog_template.h"

#include <QFont>
#include <QRect>

struct DialogBaseUnits {
  int x = 0;  // pixels of 4 horizontal units: the average letter width
  int y = 0;  // pixels of 8 vertical units: the font's height
};

// The stand-in font for a template's face and size ("System" 10 without
// DS_SETFONT).
QFont DialogFont(const DialogTemplate& dialog);
// The base units of a font.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// A rectangle in dialog units converted into pixels, rounded to the nearest.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);
