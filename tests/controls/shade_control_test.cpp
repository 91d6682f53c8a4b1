// The shade control: dip lines of two 1-pixel lines, shaded over (or left of)
// lit, whatever the control's thickness.
#include "controls/control_look.h"
#include "controls/shade_control.h"

#include <gtest/gtest.h>

namespace {

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QString ColourAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).name(); }

// The first row (or column) drawn in the shadow colour, -1 when none.
int FirstShadowLine(const QImage& image, bool rows) {
  // Rows are searched down column 0 and columns along row 0, so a line that does not reach that
  // edge is not found.
  const int count = rows ? image.height() : image.width();
  for (int i = 0; i < count; ++i) {
    if (ColourAt(image, rows ? 0 : i, rows ? i : 0) == ControlLook::Shadow().name()) return i;
  }
  return -1;
}

TEST(ShadeControl, HorizontalDipIsAShadedLineOverALitOne) {
  for (int height : {2, 3, 8}) {
    QWidget dialog;
    dialog.setPalette(ControlLook::DialogPalette());
    ShadeControl shade(2, &dialog);
    shade.setGeometry(0, 10, 120, height);
    const QImage shown = Grab(shade);
    const int dark = FirstShadowLine(shown, true);
    ASSERT_GE(dark, 0) << "height " << height;
    // The lit line must lie inside the control too, or the reads at dark + 1 below would fall
    // outside the image.
    ASSERT_LT(dark + 1, height);
    for (int x : {0, 60, 119}) {
      EXPECT_EQ(ColourAt(shown, x, dark), ControlLook::Shadow().name()) << x;
      EXPECT_EQ(ColourAt(shown, x, dark + 1), ControlLook::Highlight().name()) << x;
    }
    // Allows one pixel either way for rounding: at height 8 the lit line may be row 3, 4 or 5, at
    // height 2 it is row 1.
    EXPECT_LE(std::abs(dark + 1 - height / 2), 1) << "in the middle, height " << height;
  }
}

TEST(ShadeControl, VerticalDipIsAShadedLineLeftOfALitOne) {
  ShadeControl shade(3);
  shade.resize(6, 40);
  const QImage shown = Grab(shade);
  const int dark = FirstShadowLine(shown, false);
  ASSERT_GE(dark, 0);
  // The shadow was found in row 0 but the lit line is read at row 20, halfway down.
  EXPECT_EQ(ColourAt(shown, dark + 1, 20), ControlLook::Highlight().name());
}

TEST(ShadeControl, ThinDipGrowsToTwoPixelsAroundItsMiddle) {
  QWidget dialog;
  ShadeControl horizontal(2, &dialog);
  horizontal.setGeometry(0, 50, 300, 1);
  horizontal.FitToLines();
  EXPECT_EQ(horizontal.height(), 2);
  EXPECT_EQ(horizontal.width(), 300);
  // Growing from 1 to 2 pixels cannot be symmetrical, so the top may stay at 50 or move by one.
  EXPECT_LE(std::abs(horizontal.y() - 50), 1);

  ShadeControl vertical(3, &dialog);
  vertical.setGeometry(40, 0, 1, 100);
  vertical.FitToLines();
  EXPECT_EQ(vertical.width(), 2);

  ShadeControl thick(2, &dialog);
  thick.setGeometry(0, 0, 100, 5);
  thick.FitToLines();
  EXPECT_EQ(thick.geometry(), QRect(0, 0, 100, 5)) << "a thick one keeps its size";
}

TEST(ShadeControl, UnknownTypeDrawsNothing) {
  QWidget dialog;
  dialog.setPalette(ControlLook::DialogPalette());
  // The dialog paints its own face colour and is grabbed whole, with the shade covering it.
  // Anything the shade drew would therefore show as a pixel of another colour.
  dialog.setAutoFillBackground(true);
  dialog.resize(100, 20);
  ShadeControl shade(9, &dialog);
  shade.setGeometry(0, 0, 100, 20);
  const QImage shown = Grab(dialog);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) ASSERT_EQ(ColourAt(shown, x, y), ControlLook::Face().name());
}

}  // namespace
