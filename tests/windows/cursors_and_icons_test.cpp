/*
 * Checks cursor and icon handles against what Qt really shows. A cursor set through SetCursor
 * appears as Qt's application-wide override cursor, and an icon handle is turned into a pixmap
 * whose size and pixels can be compared. The last test reads an icon back from a control of a
 * dialog.
 */
#include "test_module.h"
#include "test_support.h"

#include "windows/icon_handle.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(Cursors, SetCursorShowsAtOnceAndReturnsTheCursorShownBefore) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  const HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  ASSERT_TRUE(arrow && wait);
  EXPECT_NE(arrow, wait);
  EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), wait);
  EXPECT_EQ(LoadCursor(test_module::Instance(), IDC_WAIT), nullptr) << "modules hold no cursors";

  const HCURSOR before = SetCursor(wait);
  EXPECT_EQ(before, arrow);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(SetCursor(wait), wait) << "setting the same cursor again";

  // Putting the first cursor back is part of the test, and it also leaves no override cursor
  // behind for later tests in the same process.
  EXPECT_EQ(SetCursor(before), wait);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the arrow leaves each widget its own cursor";
}

TEST(Icons, ModuleIconIsLoadedOnceAtItsOwnSize) {
  const HICON icon = LoadIcon(test_module::Instance(), MAKEINTRESOURCE(test_module::IconId));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(test_module::Instance(), MAKEINTRESOURCE(test_module::IconId)), icon);
  const QImage image = PixmapOfIcon(icon).toImage();
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << "an all-zero mask leaves every pixel opaque";
  // A number or name that the module lacks gives null, not a substitute icon.
  EXPECT_EQ(LoadIcon(test_module::Instance(), MAKEINTRESOURCE(99)), nullptr);
  EXPECT_EQ(LoadIcon(test_module::Instance(), "No_Such_Icon"), nullptr);
  EXPECT_NE(LoadIcon(nullptr, IDI_APPLICATION), nullptr);
}

TEST(Icons, IconControlShowsTheIconNamedByItsText) {
  const HWND hDlg = CreateRecordedDialog("Test_Dialog");
  ASSERT_NE(hDlg, nullptr);
  auto* label = qobject_cast<QLabel*>(ControlWidget(hDlg, test_module::IconControlId));
  ASSERT_NE(label, nullptr);
  // The label holds a pixmap and no handle, so the two are compared by their pixels.
  EXPECT_EQ(label->pixmap().toImage(),
            PixmapOfIcon(LoadIcon(test_module::Instance(), MAKEINTRESOURCE(test_module::IconId))).toImage());
  DestroyAndFlush(hDlg);
}

}  // namespace
