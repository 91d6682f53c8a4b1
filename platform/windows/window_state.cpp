// Show state, enabled state, focus and activation of windows.
#include "windows/control_classes.h"
#include "windows/window_record.h"

#include <QApplication>

namespace {

// Window managers raise the window they activate.
void Activate(QWidget* window) { window->activateWindow(); }

// Shows a top-level window without taking the activation from the active one.
void ShowWithoutActivating(QWidget* window) {
  const bool before = window->testAttribute(Qt::WA_ShowWithoutActivating);
  window->setAttribute(Qt::WA_ShowWithoutActivating, true);
  window->show();
  window->setAttribute(Qt::WA_ShowWithoutActivating, before);
}

void ShowTopLevel(QWidget* window, int showCommand) {
  switch (showCommand) {
    case SW_HIDE:
      window->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      window->showMinimized();
      break;
    case SW_SHOWMINNOACTIVE:
      window->setWindowState(window->windowState() | Qt::WindowMinimized);
      ShowWithoutActivating(window);
      break;
    case SW_SHOWMAXIMIZED:
      window->showMaximized();
      Activate(window);
      break;
    case SW_SHOWNOACTIVATE:
      window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
      ShowWithoutActivating(window);
      break;
    case SW_SHOWNA:
      ShowWithoutActivating(window);
      break;
    case SW_SHOW:
      window->show();
      Activate(window);
      break;
    default:  // SW_SHOWNORMAL, SW_RESTORE
      window->showNormal();
      Activate(window);
      break;
  }
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int showCommand) {
  HWND__* window = LiveWindow(hwnd);
  if (!window || !window->widget) return FALSE;
  QWidget* widget = window->widget;
  const BOOL wasVisible = (window->parent ? !widget->isHidden() : widget->isVisible()) ? TRUE : FALSE;
  if (window->parent)
    widget->setVisible(showCommand != SW_HIDE);
  else
    ShowTopLevel(widget, showCommand);
  return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
  QWidget* widget = WidgetOfWindow(hwnd);
  return widget && widget->isMinimized() ? TRUE : FALSE;
}

// A disabled dialog keeps its look; the input filter holds its input back.
// A disabled control is disabled in Qt as well.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND__* window = LiveWindow(hwnd);
  if (!window) return FALSE;
  const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  window->enabled = enable != FALSE;
  if (window->parent && window->widget) window->widget->setEnabled(window->enabled);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window && window->enabled ? TRUE : FALSE;
}

HWND GetFocus() { return WindowFromWidget(QApplication::focusWidget()); }

HWND GetActiveWindow() { return WindowFromWidget(QApplication::activeWindow()); }

// Focus into a window that is not active activates it, as a click would.
HWND SetFocus(HWND hwnd) {
  const HWND previous = GetFocus();
  if (!hwnd) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    return previous;
  }
  QWidget* widget = WidgetOfWindow(hwnd);
  if (!widget) return nullptr;
  widget->setFocus(Qt::OtherFocusReason);
  QWidget* topLevel = widget->window();
  if (topLevel->isVisible() && !topLevel->isActiveWindow()) topLevel->activateWindow();
  return previous;
}
