// The faces of the bitmap push button: the library's own OK and Cancel faces,
// a program's picture shown crisply, the pressed and the focused looks.
#include "controls/bitmap_button.h"
#include "controls/button_face.h"
#include "controls/control_look.h"
#include "pixel_census.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks how button faces are drawn by comparing pixels, either of a widget rendered through Grab
// or of a face built directly by the drawing functions. Both routes share this size, so a grabbed
// button can be compared whole with what OkFace draws. Mark tests count pixels by colour, while
// picture tests find a known picture in the rendering and compare the rest from there.
constexpr QSize ButtonSize(64, 38);

// QImage's == also compares the format, so a grab needs KnownPicture's ARGB32 before the two can
// be equal.
QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

// The mask drops alpha here and in IsBlack, so 0xFF000000 and 0x00000000 both count as black.
bool IsWhite(QRgb p) { return (p & 0xFFFFFF) == 0xFFFFFF; }
bool IsBlack(QRgb p) { return (p & 0xFFFFFF) == 0; }

// A small picture whose every pixel has a colour of its own.
QImage KnownPicture() {
  QImage picture(6, 4, QImage::Format_ARGB32);
  // Red runs from 30 to 230 and green from 20 to 200, so no channel overflows and no two pixels
  // match; the last one, (5, 3), is (230, 200, 90).
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(30 + 40 * x, 20 + 60 * y, 90));
  return picture;
}

// Where picture's top-left pixel shows in `shown`; (-1, -1) when nowhere.
QPoint FindPicture(const QImage& shown, const QImage& picture) {
  const QRgb first = picture.pixel(0, 0);
  // Looking for the first pixel alone is enough because KnownPicture uses that colour once;
  // callers compare the rest. Scanning by rows gives the top-left corner of an enlarged pixel too.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == first) return {x, y};
  return {-1, -1};
}

ButtonFace OkFace() { return DrawOwnFace(ButtonSize, FaceMark::Check, "OK", QApplication::font()); }

struct MarkCase {
  int id;
  PixelKind own;
  PixelKind other;
};

TEST(ButtonFace, LibraryFacesOfOkAndCancelCarryTheirMarks) {
  // 1 and 2 are the values of IDOK and IDCANCEL; with a null picture the button has to fall back
  // on the library's own face.
  for (const MarkCase& c : {MarkCase{1, IsGreen, IsRed}, MarkCase{2, IsRed, IsGreen}}) {
    BitmapButton button(c.id, QImage(), "Button");
    button.resize(ButtonSize);
    const QImage shown = Grab(button);
    EXPECT_GT(CountPixels(shown, c.own), 30) << "button " << c.id;
    EXPECT_EQ(CountPixels(shown, c.other), 0) << "button " << c.id;
    EXPECT_TRUE(IsBlack(shown.pixel(0, 0))) << "a framed face, button " << c.id;
  }
}

TEST(ButtonFace, ButtonWithoutPictureShowsItsText) {
  // Both buttons have the same ID and no picture, so a difference between them can come from the
  // caption alone.
  BitmapButton go(7, QImage(), "Go");
  BitmapButton stop(7, QImage(), "Stop");
  go.resize(ButtonSize);
  stop.resize(ButtonSize);
  const QImage goShown = Grab(go), stopShown = Grab(stop);
  EXPECT_NE(goShown, stopShown);
  EXPECT_EQ(CountPixels(goShown, IsGreen) + CountPixels(goShown, IsRed), 0);
  // Cutting three pixels from each side keeps the dark frame from counting as text.
  const QRect inside = goShown.rect().adjusted(3, 3, -3, -3);
  EXPECT_GT(CountPixels(goShown.copy(inside), IsBlack), 10);
}

TEST(ButtonFace, PictureShowsUnscaledAndCentredWhenItFitsOnce) {
  const QImage picture = KnownPicture();
  BitmapButton button(501, picture, "Button");
  // Twice the 6 by 4 picture would need 12 by 8, so only a factor of one fits.
  button.resize(11, 7);
  const QImage shown = Grab(button);
  const QPoint at = FindPicture(shown, picture);
  ASSERT_NE(at, QPoint(-1, -1));
  // The exact margins are 2.5 and 1.5; the leftover half may go to either side, hence the
  // tolerance of one pixel.
  EXPECT_LE(std::abs(at.x() - (11 - 6) / 2), 1);
  EXPECT_LE(std::abs(at.y() - (7 - 4) / 2), 1);
  EXPECT_EQ(shown.copy(QRect(at, picture.size())), picture);
}

TEST(ButtonFace, PictureIsEnlargedByWholeFactorsWithoutBlending) {
  const QImage picture = KnownPicture();
  BitmapButton button(501, picture, "Button");
  button.resize(13, 14);  // twice across, three times down: twice
  const QImage shown = Grab(button);
  const QPoint at = FindPicture(shown, picture);
  ASSERT_NE(at, QPoint(-1, -1));
  // Halving the coordinates leads each 2 by 2 square back to its source pixel: columns 6 and 7
  // both check source column 3.
  for (int y = 0; y < picture.height() * 2; ++y)
    for (int x = 0; x < picture.width() * 2; ++x)
      ASSERT_EQ(shown.pixel(at.x() + x, at.y() + y), picture.pixel(x / 2, y / 2)) << x << "," << y;
}

// At a whole scale each pixel becomes an equal square; at 1.5, one-pixel
// strokes keep equal weight: black and white stripes stay half dark, column
// for column of the stripes, where plain enlarging drew the black ones twice
// as wide as the white.
TEST(ButtonFace, FacesScaleEvenlyToTheScreensPixels) {
  QImage stripes(8, 4, QImage::Format_ARGB32);
  for (int y = 0; y < stripes.height(); ++y)
    for (int x = 0; x < stripes.width(); ++x) stripes.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  const QImage doubled = FaceInScreenPixels(stripes, 2);
  ASSERT_EQ(doubled.size(), QSize(16, 8));
  for (int x = 0; x < doubled.width(); ++x) EXPECT_EQ(doubled.pixel(x, 1), stripes.pixel(x / 2, 0)) << x;
  const QImage half = FaceInScreenPixels(stripes, 1.5);
  ASSERT_EQ(half.size(), QSize(12, 6));
  // Each pair of stripes covers three screen pixels; each three is half dark.
  for (int pair = 0; pair < 4; ++pair) {
    // One black, one white and one half-gray pixel average 127.5; two black and one white would
    // average 85, far outside the tolerance.
    int gray = 0;
    for (int x = 3 * pair; x < 3 * pair + 3; ++x) gray += qGray(half.pixel(x, 1));
    EXPECT_NEAR(gray / 3.0, 127.5, 12) << "pair " << pair;
  }
}

TEST(ButtonFace, PressedFaceShiftsTheContentAndSinksTheEdges) {
  const ButtonFace face = OkFace();
  const ButtonFace pressed = PressedFace(face);
  EXPECT_EQ(BoundsOf(pressed.image, IsGreen), BoundsOf(face.image, IsGreen).translated(PressedShift, PressedShift));
  // The focus dots are placed by labelArea, so it has to move together with the drawn content.
  EXPECT_EQ(pressed.labelArea, face.labelArea.translated(PressedShift, PressedShift));
  EXPECT_GT(CountPixels(face.image, IsWhite), 0);
  EXPECT_EQ(CountPixels(pressed.image, IsWhite), 0) << "no lit edge on a pushed-in button";
  EXPECT_EQ(QColor(pressed.image.pixel(1, ButtonSize.height() / 2)).name(), ControlLook::Shadow().name());
  EXPECT_TRUE(IsBlack(pressed.image.pixel(0, 0)));
}

TEST(ButtonFace, PressedPictureKeepsWhatLiesOutsideItsFrame) {
  // A raised picture with a white column right of its frame.
  QImage picture = DrawOwnFace({20, 12}, FaceMark::None, "", QApplication::font()).image;
  // The drawn face fills columns 0 to 19, leaving column 20 white as the part that pressing must
  // not touch.
  QImage withMargin(21, 12, QImage::Format_ARGB32);
  withMargin.fill(Qt::white);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) withMargin.setPixel(x, y, picture.pixel(x, y));
  EXPECT_EQ(FindFaceFrame(withMargin), QRect(0, 0, 20, 12));
  const QImage pressed = PressedFace(FaceFromPicture(withMargin)).image;
  for (int y = 0; y < 12; ++y) EXPECT_TRUE(IsWhite(pressed.pixel(20, y))) << y;
  EXPECT_TRUE(IsBlack(pressed.pixel(19, 6))) << "the frame stays";
}

TEST(ButtonFace, PictureWithoutDarkFrameCountsAsFramedByItsEdges) {
  QImage plain(20, 12, QImage::Format_ARGB32);
  plain.fill(ControlLook::Face());
  EXPECT_EQ(FindFaceFrame(plain), plain.rect());
}

TEST(ButtonFace, FocusedFaceDotsTheBorderOfTheLabelOnly) {
  const ButtonFace face = OkFace();
  const ButtonFace focused = FocusedFace(face);
  const QRect area = face.labelArea;
  ASSERT_FALSE(area.isEmpty());
  EXPECT_FALSE(area.intersects(BoundsOf(face.image, IsGreen))) << "around the label, not the mark";
  int dotsOnTop = 0;
  for (int y = 0; y < face.image.height(); ++y) {
    for (int x = 0; x < face.image.width(); ++x) {
      // The border is the one-pixel ring that lies in the area but not in the area shrunk by one
      // on each side.
      const bool onBorder = area.contains(x, y) && !area.adjusted(1, 1, -1, -1).contains(x, y);
      if (!onBorder) {
        ASSERT_EQ(focused.image.pixel(x, y), face.image.pixel(x, y)) << x << "," << y;
      }
      if (y == area.top() && IsBlack(focused.image.pixel(x, y))) ++dotsOnTop;
    }
  }
  // With every other pixel dark, a label 21 wide shows 10 or 11 dots, and the bound asks for at
  // least 9.
  EXPECT_GE(dotsOnTop, area.width() / 2 - 1);
  EXPECT_LT(dotsOnTop, area.width()) << "dotted, not solid";
}

TEST(ButtonFace, ButtonShowsItsPressedAndFocusedLooks) {
  QWidget window;
  auto* button = new BitmapButton(1, QImage(), "Button", &window);
  button->setGeometry(QRect(QPoint(0, 0), ButtonSize));
  window.show();
  window.activateWindow();
  // A widget has the focus only in an active window, so the wait comes before setFocus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  button->setFocus();
  ASSERT_TRUE(button->hasFocus());
  EXPECT_EQ(Grab(*button), FocusedFace(OkFace()).image);
  button->setDown(true);
  // Pressing comes before focusing, so that the dots surround the label where it has moved to.
  EXPECT_EQ(Grab(*button), FocusedFace(PressedFace(OkFace())).image);
}

}  // namespace
