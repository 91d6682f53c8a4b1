/*
 * Gives the windowing tests a recording dialog procedure, helpers for showing, destroying and
 * typing, and a way to act inside a blocking modal loop. The record is static and shared by all
 * dialogs that use the procedure, so a test tells them apart by hwnd. The fixtures clear it,
 * create the dialog and destroy it again.
 */
#include "test_support.h"

#include "test_module.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

std::vector<RecordedMessage> DialogRecorder::messages;
bool DialogRecorder::endDialogOnCommand = false;

BOOL DialogRecorder::Procedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* widget = WidgetOfWindow(hDlg);
  // Recorded before the message is handled, so visibility is that at arrival; a window without a
  // widget counts as not visible.
  messages.push_back({hDlg, message, wParam, lParam, widget && widget->isVisible()});
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (endDialogOnCommand) EndDialog(hDlg, LOWORD(static_cast<LPARAM>(wParam)));
      return TRUE;
    default:
      return FALSE;
  }
}

void DialogRecorder::Reset() {
  messages.clear();
  endDialogOnCommand = false;
}

std::vector<RecordedMessage> DialogRecorder::Of(UINT message) {
  std::vector<RecordedMessage> found;
  for (const RecordedMessage& m : messages)
    if (m.message == message) found.push_back(m);
  return found;
}

std::vector<std::pair<int, int>> DialogRecorder::Commands() {
  std::vector<std::pair<int, int>> commands;
  // The notification code is in the high word of lParam, and wParam is taken whole as the ID.
  for (const RecordedMessage& m : Of(WM_COMMAND)) commands.emplace_back(static_cast<int>(m.wParam), HIWORD(m.lParam));
  return commands;
}

HWND CreateRecordedDialog(const char* templateName, HWND owner) {
  return CreateDialogParam(test_module::Instance(), templateName, owner, DialogRecorder::Procedure, 0);
}

void ShowAndActivate(HWND hDlg) {
  ShowWindow(hDlg, SW_SHOWNORMAL);
  QWidget* widget = WidgetOfWindow(hDlg);
  widget->activateWindow();
  (void)QTest::qWaitForWindowActive(widget);
}

void DestroyAndFlush(HWND hwnd) {
  DestroyWindow(hwnd);
  // Carries out pending deleteLater calls now; otherwise they would wait for an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* ControlWidget(HWND hDlg, int id) { return WidgetOfWindow(GetDlgItem(hDlg, id)); }

void PressKey(HWND hDlg, int key, int modifiers) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = WidgetOfWindow(hDlg);
  QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
}

void WhenModalAppears(std::function<void(QWidget*)> act) {
  auto* timer = new QTimer(qApp);
  // Polls every 10 ms, because the modal window does not exist until the caller enters its
  // blocking call.
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    // Stopped before act runs, since act may process events itself and the timer would fire again.
    timer->stop();
    // Deleting the timer at once would destroy the lambda that is still running.
    timer->deleteLater();
    act(modal);
  });
  timer->start(10);
}

void TestDialogFixture::SetUp() {
  // Cleared before creation, so the dialog's own WM_INITDIALOG stays in the record.
  DialogRecorder::Reset();
  hDlg = CreateRecordedDialog("Test_Dialog");
  ASSERT_NE(hDlg, nullptr);
}

void TestDialogFixture::TearDown() { DestroyAndFlush(hDlg); }

void ActiveTestDialogFixture::SetUp() {
  TestDialogFixture::SetUp();
  ShowAndActivate(hDlg);
  // ShowAndActivate ignores a timed-out wait, so activation is checked here.
  ASSERT_TRUE(WidgetOfWindow(hDlg)->isActiveWindow());
}
