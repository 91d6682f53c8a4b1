/*
 * Checks the keyboard, mouse and closing behaviour of an active dialog. Input goes in as Qt events
 * or hand-made messages, and the outcome is read from the focused control's id or from the
 * commands DialogRecorder collected. The recorder's procedure does not end the dialog on a
 * command, so one dialog can serve a whole series of keys.
 */
#include "test_module.h"
#include "test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using test_module::NoTabStopButtonId;
using test_module::ScrollingFieldId;
using test_module::UpperCaseFieldId;

class DialogKeyboard : public ActiveTestDialogFixture {
 protected:
  int FocusedId() { return GetDlgCtrlID(GetFocus()); }
  void Focus(int id) { SetFocus(GetDlgItem(hDlg, id)); }
};

// Tab stops in template order: OK, field 104, field 105, Cancel. The label and
// the icon take no focus, button 106 is hidden, button 107 has no tab stop.
TEST_F(DialogKeyboard, TabAndShiftTabCycleOverTheTabStops) {
  const std::vector<int> forward{IDOK, UpperCaseFieldId, ScrollingFieldId, IDCANCEL, IDOK, UpperCaseFieldId};
  EXPECT_EQ(FocusedId(), IDOK);
  // Element 0 is where the focus already stands, so the first key press is checked against element
  // 1.
  for (std::size_t i = 1; i < forward.size(); ++i) {
    PressKey(hDlg, Qt::Key_Tab);
    EXPECT_EQ(FocusedId(), forward[i]) << "Tab number " << i;
  }
  // Starts at the field where the forward round ended and passes from OK back to Cancel.
  const std::vector<int> backward{UpperCaseFieldId, IDOK, IDCANCEL, ScrollingFieldId, UpperCaseFieldId};
  for (std::size_t i = 1; i < backward.size(); ++i) {
    PressKey(hDlg, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedId(), backward[i]) << "Shift+Tab number " << i;
  }
  EXPECT_TRUE(DialogRecorder::Of(WM_COMMAND).empty());
}

TEST_F(DialogKeyboard, TabFromAControlWithoutTabStopGoesToTheFirstStop) {
  Focus(NoTabStopButtonId);
  PressKey(hDlg, Qt::Key_Tab);
  EXPECT_EQ(FocusedId(), IDOK);
}

TEST_F(DialogKeyboard, EnterAndEscapeGiveCommandsLikeClicks) {
  struct Case {
    int focus;
    int key;
    int command;
  };
  // Enter gives the focused button's own command and IDOK from a field, while Escape gives
  // IDCANCEL wherever the focus is.
  for (const Case& c : {Case{UpperCaseFieldId, Qt::Key_Return, IDOK}, Case{ScrollingFieldId, Qt::Key_Enter, IDOK},
                        Case{IDCANCEL, Qt::Key_Return, IDCANCEL}, Case{NoTabStopButtonId, Qt::Key_Return, NoTabStopButtonId},
                        Case{IDOK, Qt::Key_Return, IDOK}, Case{UpperCaseFieldId, Qt::Key_Escape, IDCANCEL},
                        Case{IDOK, Qt::Key_Escape, IDCANCEL}}) {
    // Without this the commands of earlier cases would still be in the list, and the comparison
    // with a single command would fail.
    DialogRecorder::Reset();
    Focus(c.focus);
    PressKey(hDlg, c.key);
    const std::vector<std::pair<int, int>> expected{{c.command, BN_CLICKED}};
    EXPECT_EQ(DialogRecorder::Commands(), expected) << "focus " << c.focus << ", key " << c.key;
    EXPECT_TRUE(IsWindow(hDlg));
  }
}

TEST_F(DialogKeyboard, ClickGivesTheButtonsCommand) {
  QTest::mouseClick(ControlWidget(hDlg, IDCANCEL), Qt::LeftButton);
  const std::vector<std::pair<int, int>> expected{{IDCANCEL, BN_CLICKED}};
  EXPECT_EQ(DialogRecorder::Commands(), expected);
}

// The recorder leaves WM_CLOSE to the standard processing, which gives IDCANCEL.
TEST_F(DialogKeyboard, CloseButtonAndAltF4SendWmClose) {
  WidgetOfWindow(hDlg)->close();
  // Each attempt to close becomes a WM_CLOSE message, and the window stays up because the
  // procedure does not destroy it.
  EXPECT_TRUE(WidgetOfWindow(hDlg)->isVisible()) << "Qt does not close it by itself";
  PressKey(hDlg, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(DialogRecorder::Of(WM_CLOSE).size(), 2u);
  const std::vector<std::pair<int, int>> cancels{{IDCANCEL, BN_CLICKED}, {IDCANCEL, BN_CLICKED}};
  EXPECT_EQ(DialogRecorder::Commands(), cancels);
}

TEST_F(DialogKeyboard, DisabledDialogTakesNoInput) {
  EXPECT_FALSE(EnableWindow(hDlg, FALSE)) << "was enabled";
  EXPECT_FALSE(IsWindowEnabled(hDlg));
  // Gives the typing and Enter below a field they would act on if the dialog were enabled.
  Focus(UpperCaseFieldId);
  PressKey(hDlg, Qt::Key_Return);
  QTest::mouseClick(ControlWidget(hDlg, IDCANCEL), Qt::LeftButton);
  WidgetOfWindow(hDlg)->close();
  QTest::keyClicks(ControlWidget(hDlg, UpperCaseFieldId), QStringLiteral("abc"));
  EXPECT_TRUE(DialogRecorder::Of(WM_COMMAND).empty());
  EXPECT_TRUE(DialogRecorder::Of(WM_CLOSE).empty());
  char text[8];
  EXPECT_EQ(GetWindowText(GetDlgItem(hDlg, UpperCaseFieldId), text, sizeof text), 0);

  EXPECT_TRUE(EnableWindow(hDlg, TRUE)) << "was disabled";
  PressKey(hDlg, Qt::Key_Return);
  // Exactly one command: the Enter and the click made while the dialog was disabled were dropped,
  // not saved up for later.
  EXPECT_EQ(DialogRecorder::Commands().size(), 1u);
}

TEST_F(DialogKeyboard, IsDialogMessageTakesOnlyDialogKeysForItsWindows) {
  // Addressed to a control and not to the dialog itself; a message for a child window counts as
  // the dialog's.
  MSG tab{GetDlgItem(hDlg, IDOK), WM_KEYDOWN, VK_TAB, 0};
  EXPECT_TRUE(IsDialogMessage(hDlg, &tab));
  MSG letter{hDlg, WM_KEYDOWN, 'A', 0};
  EXPECT_FALSE(IsDialogMessage(hDlg, &letter));
  // Carries the same VK_TAB in wParam, but the message is not a key press, so it is not taken.
  MSG posted{hDlg, WM_USER, VK_TAB, 0};
  EXPECT_FALSE(IsDialogMessage(hDlg, &posted));
  // Escape would cancel the dialog, but a message without a window is not one of its own.
  MSG elsewhere{nullptr, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_FALSE(IsDialogMessage(hDlg, &elsewhere));
  EXPECT_TRUE(DialogRecorder::Of(WM_COMMAND).empty());
}

}  // namespace
