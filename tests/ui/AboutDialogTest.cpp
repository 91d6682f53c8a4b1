// The About command opens a new About dialog each time; OK, Enter and the
// Close command close it, and the main window goes on as before.
#include "MainWindowFixture.h"

#include "windows/control_classes.h"
#include "windows/dialog_widget.h"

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

// While About is up, the main window's activation belongs to About: a click
// on the main window (or the window manager) hands it on, so the keys stay
// with About. The real hand-over needs an X server: tests/program.
TEST_F(AboutDialogTest, MainWindowHandsItsActivationToAboutWhileItRuns) {
  QWidget* main = WidgetOfWindow(hwnd);
  QWidget* standIn = nullptr;
  auto look = [&](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel") return false;
    standIn = ModalStandInFor(main);
    EXPECT_EQ(standIn, modal);
    SendMessage(WindowFromWidget(modal), WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED));
    return true;
  };
  EXPECT_EQ(ModalStandInFor(main), nullptr) << "an enabled window keeps its activation";
  CommandWith(ID_ABOUT, {look});
  EXPECT_NE(standIn, nullptr);
  EXPECT_EQ(ModalStandInFor(main), nullptr);
}

}  // namespace
