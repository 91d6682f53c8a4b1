// The program run whole: WinMain loads the control library, shows the main
// window, runs until the window is closed, releases the library once and
// returns the application's status.
#include "ModalDriver.h"
#include "controls/control_library.h"
#include "windows/library_table.h"
#include "windows/resources.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* MainCaption = "Vesprel - Line End Character Converter";

// Runs `action` on the main window once it is the active window with the
// focus in it, from inside the program's message loop; records the library's
// load count at that moment.
class OnMainWindow {
 public:
  explicit OnMainWindow(std::function<void(QWidget*)> act) : action(std::move(act)) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      QWidget* active = QApplication::activeWindow();
      if (done || !active || active->windowTitle() != MainCaption || !QApplication::focusWidget()) return;
      done = true;
      loadsWhileRunning = LibraryLoadCount(ControlLibrary::FileName);
      action(active);
    });
    timer.start(10);
  }
  bool done = false;
  int loadsWhileRunning = -1;

 private:
  std::function<void(QWidget*)> action;
  QTimer timer;
};

int RunProgram(HINSTANCE instance) {
  static char commandLine[] = "--ignored -x arguments";
  return WinMain(instance, nullptr, commandLine, SW_SHOWNORMAL);
}

TEST(StartupShutdownTest, CancelEscAndCloseEndTheRunWithStatusZeroAndReleaseTheLibraryOnce) {
  const int loadsBefore = LibraryLoadCount(ControlLibrary::FileName);
  std::function<void(QWidget*)> endings[] = {
      [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
      [](QWidget* main) { main->close(); },
      [](QWidget*) { SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, MAKELPARAM(0, BN_CLICKED)); },
  };
  for (auto& ending : endings) {
    OnMainWindow end(ending);
    EXPECT_EQ(RunProgram(ModuleInstance(ProgramResources)), 0);
    EXPECT_TRUE(end.done);
    EXPECT_EQ(end.loadsWhileRunning, loadsBefore + 1);
    EXPECT_EQ(LibraryLoadCount(ControlLibrary::FileName), loadsBefore);
  }
}

TEST(StartupShutdownTest, AMissingMainTemplateIsReportedAndEndsWithStatusMinusThree) {
  static const MODULE_RESOURCES noResources{};
  std::vector<BoxSeen> boxes;
  ModalDriver driver({Answer(boxes, QMessageBox::Yes), Answer(boxes, QMessageBox::Yes)});
  EXPECT_EQ(RunProgram(ModuleInstance(noResources)), -3);
  EXPECT_EQ(boxes, (std::vector<BoxSeen>{ErrorBox("Vesprel", -5), ErrorBox("Vesprel", -3)}));
  EXPECT_EQ(LibraryLoadCount(ControlLibrary::FileName), 0);
}

TEST(StartupShutdownTest, AFailedLibraryLoadShowsOneBoxAndTheProgramGoesOn) {
  SetLibraryMissing(ControlLibrary::FileName, true);
  std::vector<BoxSeen> boxes;
  ModalDriver driver({Answer(boxes, QMessageBox::Ok)});
  OnMainWindow end([](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  EXPECT_EQ(RunProgram(ModuleInstance(ProgramResources)), 0);
  SetLibraryMissing(ControlLibrary::FileName, false);
  EXPECT_TRUE(end.done);
  EXPECT_EQ(boxes, (std::vector<BoxSeen>{{"System Error", "Unable to load Borland Controls", QMessageBox::Critical,
                                          QMessageBox::Ok, false}}));
  EXPECT_EQ(LibraryLoadCount(ControlLibrary::FileName), 0);
}

}  // namespace
