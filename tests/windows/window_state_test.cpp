/*
 * Checks showing, minimising, enabling, focus and the per-window value through the window calls,
 * and in places through the Qt widget behind the handle. Order matters within a test, since
 * ShowWindow and EnableWindow return the state from before the call.
 */
#include "test_module.h"
#include "test_support.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using WindowState = TestDialogFixture;

TEST_F(WindowState, ShowCommandsIncludingMinimised) {
  EXPECT_FALSE(ShowWindow(hDlg, SW_SHOWMINIMIZED)) << "was hidden";
  EXPECT_TRUE(WidgetOfWindow(hDlg)->isVisible());
  EXPECT_TRUE(IsIconic(hDlg));
  // True because a minimised window still counts as visible.
  EXPECT_TRUE(ShowWindow(hDlg, SW_RESTORE));
  EXPECT_FALSE(IsIconic(hDlg));
  EXPECT_TRUE(WidgetOfWindow(hDlg)->isVisible());
  ShowWindow(hDlg, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(hDlg));
  ShowWindow(hDlg, SW_SHOWNORMAL);
  EXPECT_FALSE(IsIconic(hDlg));
  EXPECT_TRUE(ShowWindow(hDlg, SW_HIDE));
  EXPECT_FALSE(WidgetOfWindow(hDlg)->isVisible());
}

TEST_F(WindowState, ControlsAreShownHiddenAndDisabledOnTheirOwn) {
  const HWND hidden = GetDlgItem(hDlg, test_module::HiddenButtonId);
  EXPECT_FALSE(ShowWindow(hidden, SW_SHOW));
  // isHidden looks at the button's own flag; isVisible would also need the dialog to be shown,
  // which this test never does.
  EXPECT_FALSE(WidgetOfWindow(hidden)->isHidden());
  EXPECT_TRUE(ShowWindow(hidden, SW_HIDE));

  const HWND cancel = GetDlgItem(hDlg, IDCANCEL);
  // EnableWindow returns whether the window was disabled before: false here, true when it is
  // enabled again below.
  EXPECT_FALSE(EnableWindow(cancel, FALSE));
  EXPECT_FALSE(IsWindowEnabled(cancel));
  EXPECT_FALSE(WidgetOfWindow(cancel)->isEnabled());
  EXPECT_TRUE(EnableWindow(cancel, TRUE));
  EXPECT_TRUE(WidgetOfWindow(cancel)->isEnabled());
}

TEST_F(WindowState, FocusAndActivation) {
  ShowAndActivate(hDlg);
  EXPECT_EQ(GetActiveWindow(), hDlg);
  EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDOK));
  const HWND field = GetDlgItem(hDlg, test_module::ScrollingFieldId);
  EXPECT_EQ(SetFocus(field), GetDlgItem(hDlg, IDOK)) << "returns the focus before";
  EXPECT_EQ(GetFocus(), field);
}

TEST_F(WindowState, ProgramValuePerWindow) {
  const HWND field = GetDlgItem(hDlg, test_module::ScrollingFieldId);
  SetWindowLongPtr(hDlg, 1111);
  SetWindowLongPtr(field, 2222);
  EXPECT_EQ(GetWindowLongPtr(hDlg), 1111);
  EXPECT_EQ(GetWindowLongPtr(field), 2222);
  EXPECT_EQ(GetWindowLongPtr(nullptr), 0);
}

}  // namespace
