// The bitmap push button as a button: the mouse and the keys that press it.
#include "controls/bitmap_button.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sends simulated mouse and key events to a button in a shown window and counts its clicked
// signals with a spy, which must exist before the events it is to count. Focus is given once the
// window is active; if that wait fails, the test body does not run. The size tests show no window:
// they set a geometry, call FitToPicture and compare size and centre.
class BitmapButtonInput : public ::testing::Test {
 protected:
  void SetUp() override {
    button = new BitmapButton(501, QImage(), "Button", &window);
    button->setGeometry(0, 0, 64, 38);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
  }

  QWidget window;
  BitmapButton* button = nullptr;
};

TEST_F(BitmapButtonInput, MouseClickPressesOnce) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  QTest::mousePress(button, Qt::LeftButton, {}, {30, 20});
  EXPECT_TRUE(button->isDown()) << "pressed look while the mouse is down";
  QTest::mouseRelease(button, Qt::LeftButton, {}, {30, 20});
  EXPECT_FALSE(button->isDown());
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(BitmapButtonInput, ReleasingOutsideDoesNotPress) {
  QSignalSpy clicked(button, &QAbstractButton::clicked);
  QTest::mousePress(button, Qt::LeftButton, {}, {30, 20});
  QTest::mouseMove(button, {200, 200});
  QTest::mouseRelease(button, Qt::LeftButton, {}, {200, 200});
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(BitmapButtonInput, SpaceReturnAndEnterEachPressOnceAtOnce) {
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, key);
    EXPECT_EQ(clicked.count(), 1) << "key " << key;
  }
}

TEST(BitmapButtonSize, FitsItsPictureByTheNearestWholeFactorAroundItsCentre) {
  struct Case {
    QSize picture, button, fitted;
  };
  // 128x75 is 2 by about 1.9 times 64x39, so twice: 128x78. 64x37 is about 7.1 by 7.4 times 9x5,
  // so seven times: 63x35. A button smaller than its picture still gets factor one.
  for (const Case& c : {Case{{64, 39}, {64, 37}, {64, 39}}, Case{{64, 39}, {128, 75}, {128, 78}},
                        Case{{9, 5}, {64, 37}, {63, 35}}, Case{{64, 39}, {20, 10}, {64, 39}}}) {
    QImage picture(c.picture, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    BitmapButton button(501, picture, "Button");
    button.setGeometry(QRect(QPoint(100, 100), c.button));
    const QPoint centre = button.geometry().center();
    button.FitToPicture();
    EXPECT_EQ(button.size(), c.fitted) << c.button.width() << "x" << c.button.height();
    // QRect::center() is in whole pixels, so a size that turns from odd to even can move it by one
    // on each axis.
    EXPECT_LE((button.geometry().center() - centre).manhattanLength(), 2);
  }
}

TEST(BitmapButtonSize, LibraryFaceKeepsTheButtonsSize) {
  BitmapButton button(1, QImage(), "Button");
  button.setGeometry(5, 5, 70, 41);
  button.FitToPicture();
  EXPECT_EQ(button.geometry(), QRect(5, 5, 70, 41));
}

}  // namespace
