/*
 * Opens the main window before a test and removes it afterwards, and lets tests send it commands
 * and read or fill its fields through the handle stored by SetUp. ModalWatch works from a timer
 * instead, closing a modal dialog from inside the event loop that runs it.
 */
#include "MainWindowFixture.h"

#include "windows/control_classes.h"
#include "windows/resources.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

void MainWindowFixture::SetUp() {
  window = new TMainWindow(nullptr, "Main_Dialog");
  ASSERT_TRUE(window->Create());
  hwnd = window->HWindow;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  QWidget* widget = WidgetOfWindow(hwnd);
  widget->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
}

void MainWindowFixture::TearDown() {
  // Deletes the object only while its handle still names a window, so a test may close the window
  // itself.
  if (IsWindow(hwnd)) delete window;
}

void MainWindowFixture::Command(int id, WORD notification) {
  SendMessage(hwnd, WM_COMMAND, id, MAKELPARAM(0, notification));
}

void MainWindowFixture::CommandWith(int id, std::vector<ModalDriver::Step> steps) {
  // The driver must be in place first: Command does not return while a modal box it opened is
  // still running.
  ModalDriver driver(std::move(steps));
  Command(id);
  EXPECT_TRUE(driver.Finished());
}

QString MainWindowFixture::FieldText(int id) const {
  char text[FILE_NAME_SIZE];
  GetWindowText(GetDlgItem(hwnd, id), text, sizeof text);
  return QString::fromUtf8(text);
}

void MainWindowFixture::SetFieldText(int id, const QString& text) {
  SetWindowText(GetDlgItem(hwnd, id), text.toUtf8().constData());
}

ModalWatch::ModalWatch() {
  QObject::connect(&timer, &QTimer::timeout, [this] {
    if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      modal->done(0);
    }
  });
  timer.start(10);
}
