// TApplication::Run: the main window is created and shown, the message loop
// runs until the main window closes, and failures end in the error box.
#include "ModalDriver.h"
#include "ProbeDialog.h"
#include "QuitGuard.h"
#include "TestResources.h"
#include "framework/FrameworkErrors.h"
#include "framework/TApplication.h"
#include "framework/TEdit.h"

#include <gtest/gtest.h>

namespace {

// An application whose main window is a ProbeDialog from a given template.
class TTestApplication : public TApplication {
 public:
  // The destroyed pointer is handed on to the dialog, which counts its own deletion there, so the
  // counter must outlive the application.
  TTestApplication(const char* templateName, bool withEdit, ProbeDialog::Action action, int* destroyed,
                   int showCommand = SW_SHOWNORMAL)
      : TApplication("Run Test", TestModule(), nullptr, nullptr, showCommand), TemplateName(templateName),
        WithEdit(withEdit), Action(std::move(action)), Destroyed(destroyed) {}

 protected:
  void InitMainWindow() override {
    // A null template leaves MainWindow null, so Run has nothing to create and reports only the
    // missing main window.
    if (TemplateName == nullptr) return;
    MainWindow = new ProbeDialog(nullptr, TemplateName, Destroyed, Action);
    // The edit belongs to the dialog, which binds it by ID on creation; a template without that
    // control makes the main window fail with EM_INVALIDCHILD.
    if (WithEdit) new TEdit(MainWindow, EditId, 80);
  }

 private:
  const char* TemplateName;
  bool WithEdit;
  ProbeDialog::Action Action;
  int* Destroyed;
};

class ApplicationRunTest : public ::testing::Test {
 protected:
  int destroyed = 0;
  std::vector<BoxSeen> boxes;
  QuitGuard guard;
};

// A failed creation shows two boxes, first the window's own status, then EM_INVALIDMAINWINDOW,
// which is also what Status keeps; with no window at all the first box is missing. The dialog
// object is deleted even though creation failed.
TEST_F(ApplicationRunTest, AMainWindowThatCannotBeMadeIsReportedTwiceAndEndsTheRun) {
  struct Case {
    const char* name;
    const char* templateName;
    std::vector<BoxSeen> boxes;
    int destroyed;
  } cases[] = {
      {"template missing", "NO_SUCH_DIALOG",
       {ErrorBox("Run Test", EM_INVALIDWINDOW), ErrorBox("Run Test", EM_INVALIDMAINWINDOW)}, 1},
      {"control missing", "BUTTONS_DIALOG",
       {ErrorBox("Run Test", EM_INVALIDCHILD), ErrorBox("Run Test", EM_INVALIDMAINWINDOW)}, 1},
      {"no main window", nullptr, {ErrorBox("Run Test", EM_INVALIDMAINWINDOW)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyed = 0;
    boxes.clear();
    TTestApplication application(c.templateName, true, PressCancel, &destroyed);
    // Yes goes on after a box, where No would post the quit message. The last case needs only the
    // first answer.
    ModalDriver driver({Answer(boxes, QMessageBox::Yes), Answer(boxes, QMessageBox::Yes)});
    application.Run();
    EXPECT_EQ(application.Status, EM_INVALIDMAINWINDOW);
    EXPECT_EQ(application.MainWindow, nullptr);
    EXPECT_EQ(destroyed, c.destroyed);
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST_F(ApplicationRunTest, ClosingTheMainWindowEndsTheLoopWithStatusZero) {
  struct Case {
    const char* name;
    void (*command)(HWND);
  } cases[] = {{"Cancel", PressCancel},
               {"Close", Close},
               {"Esc", [](HWND window) { PressKey(window, Qt::Key_Escape); }},
               {"Alt+F4", [](HWND window) { PressKey(window, Qt::Key_F4, Qt::AltModifier); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    destroyed = 0;
    TTestApplication application("EDIT_DIALOG", true, c.command, &destroyed);
    application.Run();
    EXPECT_EQ(application.Status, 0);
    EXPECT_EQ(application.MainWindow, nullptr);
    EXPECT_EQ(destroyed, 1);
  }
}

TEST_F(ApplicationRunTest, TheMainWindowIsShownInTheRequestedState) {
  // Read inside the action, since the window is gone by the time Run returns.
  BOOL iconic = FALSE;
  TTestApplication application(
      "EDIT_DIALOG", true,
      [&iconic](HWND window) {
        iconic = IsIconic(window);
        PressCancel(window);
      },
      &destroyed, SW_SHOWMINIMIZED);
  application.Run();
  EXPECT_TRUE(iconic);
  EXPECT_EQ(application.Status, 0);
}

// An error box during the run: Yes goes on, No posts the quit message with 0
// and the loop ends at its next turn, with the main window still there.
TEST_F(ApplicationRunTest, NoInAnErrorBoxEndsTheLoopYesGoesOn) {
  // Yes: the failed dialog and then the main window are deleted during the run, 1 + 1 = 2. No: the
  // loop stops with the main window still there, so only the failed dialog counts, 1.
  struct Case {
    QMessageBox::StandardButton answer;
    bool wentOn;
    int destroyedAfterRun;
  } cases[] = {{QMessageBox::Yes, true, 2}, {QMessageBox::No, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == QMessageBox::Yes ? "Yes" : "No");
    destroyed = 0;
    boxes.clear();
    // Declared before timers, so it is still alive whenever the callback can run.
    bool wentOn = false;
    QObject timers;  // cancels a timer left behind when the loop has ended
    {
      auto failAndGoOn = [this, &wentOn, &timers](HWND window) {
        PTApplication running = TApplication::Running();
        // The missing template makes ExecDialog show the error box and delete the dialog, which
        // adds the first 1 to destroyed.
        running->ExecDialog(new ProbeDialog(running->MainWindow, "NO_SUCH_DIALOG", &destroyed));
        // A zero timer fires only when the loop takes another turn, so wentOn tells whether the
        // loop survived the answer. The callback also closes the main window, which is what ends
        // the Yes case.
        QTimer::singleShot(0, &timers, [&wentOn, window] {
          wentOn = true;
          PressCancel(window);
        });
      };
      TTestApplication application("EDIT_DIALOG", true, failAndGoOn, &destroyed);
      ModalDriver driver({Answer(boxes, c.answer)});
      application.Run();
      EXPECT_EQ(application.Status, 0);
      EXPECT_EQ(boxes, std::vector<BoxSeen>{ErrorBox("Run Test", EM_INVALIDWINDOW)});
      EXPECT_EQ(wentOn, c.wentOn);
      EXPECT_EQ(destroyed, c.destroyedAfterRun);
    }
    EXPECT_EQ(destroyed, 2);  // the application deletes a main window that is left
  }
}

}  // namespace
