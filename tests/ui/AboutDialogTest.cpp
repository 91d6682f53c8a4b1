// The About command opens a new About dialog each time; OK, Enter and the
// Close command close it, and the main window goes on as before.
#include "MainWindowFixture.h"

#include "windows/control_classes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The About dialog's window.
HWND AboutWindow(QWidget* modal) { return WindowFromWidget(modal); }

ModalDriver::Step CloseWith(std::function<void(QWidget*)> close, int* opened) {
  return [close, opened](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel" || QApplication::focusWidget() == nullptr) return false;
    ++*opened;
    close(modal);
    return true;
  };
}

void ClickOk(QWidget* modal) {
  SendMessage(AboutWindow(modal), WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED));
}
void PressEnter(QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
void CloseCommand(QWidget* modal) { modal->close(); }

using AboutDialogTest = MainWindowFixture;

TEST_F(AboutDialogTest, OpensEachTimeAndClosesWithOkEnterAndClose) {
  SetFieldText(ID_INPUT_FILE_NAME, "KEEP");
  int opened = 0;
  for (auto close : {ClickOk, PressEnter, CloseCommand}) {
    CommandWith(ID_ABOUT, {CloseWith(close, &opened)});
    EXPECT_TRUE(IsWindowEnabled(hwnd));
  }
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), "KEEP");
}

TEST_F(AboutDialogTest, ShowsTheProgramAndDisablesTheMainWindowMeanwhile) {
  QStringList texts;
  BOOL mainEnabled = TRUE;
  auto look = [&](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel") return false;
    for (QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
    mainEnabled = IsWindowEnabled(hwnd);
    // A command of control 1 with another notification code leaves it open.
    SendMessage(AboutWindow(modal), WM_COMMAND, IDOK, MAKELPARAM(0, 1));
    return modal->isVisible();
  };
  int opened = 0;
  CommandWith(ID_ABOUT, {look, CloseWith(ClickOk, &opened)});
  EXPECT_TRUE(texts.contains("Vesprel"));
  EXPECT_TRUE(texts.contains("Version 1.00"));
  EXPECT_FALSE(mainEnabled);
  EXPECT_EQ(opened, 1);
}

// Activating the main window while About is up (a click on it, or the window
// manager) hands the activation back to About, so its keys stay there.
TEST_F(AboutDialogTest, ActivatingTheMainWindowPassesTheActivationToAbout) {
  QWidget* main = WidgetOfWindow(hwnd);
  bool backToAbout = false;
  auto activateMain = [&](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel" || QApplication::activeWindow() != modal) return false;
    main->activateWindow();
    backToAbout = QTest::qWaitFor([&] { return QApplication::activeWindow() == modal; }, 2000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return true;
  };
  CommandWith(ID_ABOUT, {activateMain});
  EXPECT_TRUE(backToAbout);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
}

}  // namespace
