/*
 * Runs DialogBoxParam with the fixture's active dialog as owner and looks at both windows during
 * and after the modal loop. The call blocks, so a callback set beforehand with WhenModalAppears
 * acts inside the loop and has to end the dialog, by EndDialog or by a key. Results come back
 * through captured locals, the return value and DialogRecorder, which both dialogs share.
 */
#include "test_module.h"
#include "test_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The active test dialog owns the modal "Visible_Dialog".
class ModalDialog : public ActiveTestDialogFixture {
 protected:
  // The 77 must arrive as lParam of the modal dialog's WM_INITDIALOG.
  int RunModal() {
    return DialogBoxParam(test_module::Instance(), "Visible_Dialog", owner(), DialogRecorder::Procedure, 77);
  }
  HWND owner() const { return hDlg; }
};

TEST_F(ModalDialog, ReturnsEndDialogsResultWithTheOwnerDisabledMeanwhile) {
  HWND modal = nullptr;
  HWND modalOwner = nullptr;
  // This and the next local start with the value that fails, so a callback that never ran is
  // noticed.
  BOOL ownerEnabledMeanwhile = TRUE;
  bool modalActive = false;
  WhenModalAppears([&](QWidget* widget) {
    modal = WindowFromWidget(widget);
    modalOwner = GetParent(modal);
    ownerEnabledMeanwhile = IsWindowEnabled(owner());
    modalActive = QTest::qWaitForWindowActive(widget);
    EndDialog(modal, 42);
  });
  EXPECT_EQ(RunModal(), 42);

  ASSERT_NE(modal, nullptr);
  EXPECT_NE(modal, owner());
  EXPECT_EQ(modalOwner, owner());
  EXPECT_FALSE(ownerEnabledMeanwhile);
  EXPECT_TRUE(modalActive);
  EXPECT_TRUE(IsWindowEnabled(owner())) << "enabled again afterwards";
  EXPECT_FALSE(IsWindow(modal)) << "destroyed afterwards";
  const auto inits = DialogRecorder::Of(WM_INITDIALOG);
  // The first entry is from the owner's creation in SetUp, the second from the modal dialog.
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[1].hwnd, modal);
  EXPECT_EQ(inits[1].lParam, 77);
}

TEST_F(ModalDialog, KeysInsideTheModalDialogEndIt) {
  // The recorder now ends the dialog with the command's ID, so Esc returns IDCANCEL and Enter
  // IDOK.
  DialogRecorder::endDialogOnCommand = true;
  WhenModalAppears([](QWidget* widget) {
    (void)QTest::qWaitForWindowActive(widget);
    QTest::keyClick(widget, Qt::Key_Escape);
  });
  EXPECT_EQ(RunModal(), IDCANCEL);

  // A callback serves one modal window, so the second run needs its own.
  WhenModalAppears([](QWidget* widget) {
    (void)QTest::qWaitForWindowActive(widget);
    QTest::keyClick(widget, Qt::Key_Return);
  });
  EXPECT_EQ(RunModal(), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner()));
}

TEST_F(ModalDialog, OwnerTakesNoInputWhileTheModalDialogRuns) {
  // -1 marks a callback that did not run; inside it the count restarts from 0.
  int commandsToOwner = -1;
  WhenModalAppears([&](QWidget* widget) {
    QTest::mouseClick(ControlWidget(owner(), IDOK), Qt::LeftButton);
    commandsToOwner = 0;
    for (const RecordedMessage& m : DialogRecorder::Of(WM_COMMAND)) commandsToOwner += m.hwnd == owner();
    EndDialog(WindowFromWidget(widget), 5);
  });
  EXPECT_EQ(RunModal(), 5);
  EXPECT_EQ(commandsToOwner, 0);
}

TEST_F(ModalDialog, PostedMessagesAreDispatchedInsideTheModalLoop) {
  // The test itself never calls GetMessage, so the message can reach the owner only through the
  // loop inside DialogBoxParam.
  PostMessage(owner(), WM_USER + 3, 1, 2);
  WhenModalAppears([&](QWidget* widget) { EndDialog(WindowFromWidget(widget), 1); });
  RunModal();
  const auto user = DialogRecorder::Of(WM_USER + 3);
  ASSERT_EQ(user.size(), 1u);
  EXPECT_EQ(user[0].hwnd, owner());
}

TEST_F(ModalDialog, FailedCreationReturnsMinusOneAndLeavesTheOwnerEnabled) {
  EXPECT_EQ(DialogBoxParam(test_module::Instance(), "Damaged", owner(), DialogRecorder::Procedure, 0), -1);
  EXPECT_TRUE(IsWindowEnabled(owner()));
}

}  // namespace
