// Helpers of the windowing tests: a dialog procedure that records what it is
// sent, dialogs shown and activated on the offscreen platform, and driving a
// modal window from inside its own loop.
#pragma once

#include "windows/control_classes.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QWidget;

struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool dialogVisible;  // whether the dialog was shown when the message came
};

// A dialog procedure that records every message. It answers WM_INITDIALOG
// with TRUE and handles WM_COMMAND (and, when told, ends the dialog with the
// command's ID); everything else it leaves to the standard processing.
struct DialogRecorder {
  static std::vector<RecordedMessage> messages;
  static bool endDialogOnCommand;
  static BOOL Procedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
  // Clears the record and the settings.
  static void Reset();
  // The messages of one kind, in order.
  static std::vector<RecordedMessage> Of(UINT message);
  // (ID, notification code) of each WM_COMMAND, in order.
  static std::vector<std::pair<int, int>> Commands();
};

// Creates a test template's dialog with the recorder as dialog procedure.
HWND CreateRecordedDialog(const char* templateName, HWND owner = nullptr);
// Shows the dialog normally and waits until it is the active window.
void ShowAndActivate(HWND hDlg);
// Destroys the window and deletes its widgets at once.
void DestroyAndFlush(HWND hwnd);
// The widget of a dialog's control.
QWidget* ControlWidget(HWND hDlg, int id);
// Sends a key press to the widget that has the focus (or to the window).
void PressKey(HWND hDlg, int key, int modifiers = 0);
// Calls `act` with the first modal widget that appears, from inside the
// event loop that shows it.
void WhenModalAppears(std::function<void(QWidget*)> act);

// The test template's dialog, created hidden with the recorder (cleared) as its
// dialog procedure, and destroyed after the test.
class TestDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND hDlg = nullptr;
};

// The same, shown and active.
class ActiveTestDialogFixture : public TestDialogFixture {
 protected:
  void SetUp() override;
};
