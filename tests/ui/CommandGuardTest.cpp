// Every command of the main window acts only on the notification code 0:
// any other code from the same control opens nothing and closes nothing.
#include "MainWindowFixture.h"

#include <QTest>

namespace {

using CommandGuardTest = MainWindowFixture;

TEST_F(CommandGuardTest, ANonZeroNotificationCodeDoesNothing) {
  SetFieldText(ID_INPUT_FILE_NAME, "IN");
  for (int id : {IDOK, IDCANCEL, ID_SELECT_INPUT_FILE, ID_SELECT_OUTPUT_FILE, ID_ABOUT}) {
    SCOPED_TRACE(id);
    ModalWatch watch;
    Command(id, /*a notification other than BN_CLICKED*/ 1);
    QTest::qWait(50);
    EXPECT_FALSE(watch.Seen());
    EXPECT_TRUE(IsWindow(hwnd));
  }
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), "IN");
}

TEST_F(CommandGuardTest, CancelClosesTheWindowAndDeletesTheObjectWithItsFields) {
  application.MainWindow = window;
  Command(IDCANCEL);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(application.MainWindow, nullptr);
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 0u);
}

}  // namespace
