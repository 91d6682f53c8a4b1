/*
 * Checks the queue behind PostMessage, GetMessage and DispatchMessage. The fixture's hidden dialog
 * is the target, and DialogRecorder shows which messages reached its procedure. A message counts
 * as delivered only after DispatchMessage, so the tests look at the MSG first and at the record
 * afterwards.
 */
#include "test_module.h"
#include "test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

using MessageLoop = TestDialogFixture;

TEST_F(MessageLoop, PostedMessagesComeInOrderAndQuitComesLast) {
  // Posted first on purpose: GetMessage must still return both user messages before it reports the
  // quit with FALSE and exit code 3.
  PostQuitMessage(3);
  EXPECT_TRUE(PostMessage(hDlg, WM_USER + 1, 10, 20));
  EXPECT_TRUE(PostMessage(hDlg, WM_USER + 2, 0, 0));

  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, hDlg);
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(msg.wParam, 10u);
  EXPECT_EQ(msg.lParam, 20);
  DispatchMessage(&msg);
  const auto dispatched = DialogRecorder::Of(WM_USER + 1);
  ASSERT_EQ(dispatched.size(), 1u) << "DispatchMessage calls the window procedure";
  EXPECT_EQ(dispatched[0].wParam, 10u);

  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 2);
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageLoop, GetMessageRunsQtEventsWhileItWaits) {
  // Nothing is queued when GetMessage is called, so it can return only if its wait lets this Qt
  // timer fire.
  QTimer::singleShot(20, [this] { PostMessage(hDlg, WM_USER + 4, 0, 0); });
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 4);
}

TEST_F(MessageLoop, MessagesForDestroyedWindowsAreDropped) {
  const HWND other = CreateRecordedDialog("Test_Dialog");
  ASSERT_TRUE(PostMessage(other, WM_USER + 5, 0, 0));
  DestroyAndFlush(other);
  EXPECT_FALSE(PostMessage(other, WM_USER + 6, 0, 0));
  // Gives GetMessage something to return once the message for the destroyed window is gone; it
  // must be the first thing taken.
  PostQuitMessage(0);
  MSG msg;
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(SendMessage(other, WM_USER, 0, 0), 0);
}

TEST_F(MessageLoop, ThreadMessagesAreTakenButGoToNoWindow) {
  ASSERT_TRUE(PostMessage(nullptr, WM_USER + 7, 1, 0));
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(DispatchMessage(&msg), 0);
  EXPECT_TRUE(DialogRecorder::Of(WM_USER + 7).empty());
}

}  // namespace
