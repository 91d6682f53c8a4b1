// A dialog object for tests: counts its destruction and, once its window is
// set up, runs an action on it from the event loop (so the action runs inside
// the dialog's modal loop, or the application's message loop).
#pragma once

#include "framework/TDialog.h"
#include "windows/control_classes.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

class ProbeDialog : public TDialog {
 public:
  using Action = std::function<void(HWND)>;

  ProbeDialog(PTWindowsObject AParent, LPCSTR AName, int* destroyed, Action afterSetup = {})
      : TDialog(AParent, AName), Destroyed(destroyed), AfterSetup(std::move(afterSetup)) {}
  ~ProbeDialog() override {
    if (Destroyed != nullptr) ++*Destroyed;
  }

  void SetupWindow() override {
    TDialog::SetupWindow();
    if (Status == 0 && AfterSetup) {
      HWND window = HWindow;
      QTimer::singleShot(0, [action = AfterSetup, window] { action(window); });
    }
  }

 private:
  int* Destroyed;
  Action AfterSetup;
};

// Actions: the commands of the OK and Cancel buttons, the Close command, and
// a key pressed in the active window.
inline void PressOk(HWND window) { SendMessage(window, WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED)); }
inline void PressCancel(HWND window) { SendMessage(window, WM_COMMAND, IDCANCEL, MAKELPARAM(0, BN_CLICKED)); }
inline void Close(HWND window) { SendMessage(window, WM_CLOSE, 0, 0); }
inline void PressKey(HWND window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* widget = WidgetOfWindow(window);
  widget->activateWindow();
  (void)QTest::qWaitForWindowActive(widget);
  QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : widget;
  QTest::keyClick(target, key, modifiers);
}
