// Show state, enabled state, focus and activation of windows.
#include "windows/control_classes.h"
#include "windows/window_record.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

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

namespace {

// A control counts as disabled in Qt, where assistive technology reads it,
// while it or its dialog is disabled. Disabled through its dialog only, it
// keeps its look: a dialog behind a modal box looks as it did.
void ApplyEnabledState(HWND__& control, bool dialogEnabled) {
  QWidget* widget = control.widget;
  if (!widget) return;
  const bool throughDialogOnly = control.enabled && !dialogEnabled;
  if (throughDialogOnly && !control.paletteBeforeDialogDisabled) {
    control.paletteBeforeDialogDisabled = widget->palette();
    control.ownPaletteBeforeDialogDisabled = widget->testAttribute(Qt::WA_SetPalette);
    QPalette look = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto colorRole = static_cast<QPalette::ColorRole>(role);
      look.setColor(QPalette::Disabled, colorRole, look.color(QPalette::Inactive, colorRole));
    }
    widget->setPalette(look);
  } else if (!throughDialogOnly && control.paletteBeforeDialogDisabled) {
    widget->setPalette(control.ownPaletteBeforeDialogDisabled ? *control.paletteBeforeDialogDisabled : QPalette());
    control.paletteBeforeDialogDisabled.reset();
  }
  widget->setEnabled(control.enabled && dialogEnabled);
}

// A disabled dialog takes no input (the input filter holds it back), and its
// controls say so. Disabling them takes the focus away from them: it goes
// back where it was when the dialog is enabled again.
void SetDialogEnabled(HWND__& dialog) {
  QWidget* widget = dialog.widget;
  if (!dialog.enabled && widget && !dialog.focusWhileDisabled) dialog.focusWhileDisabled = widget->focusWidget();
  for (HWND control : dialog.controls) {
    if (HWND__* live = LiveWindow(control)) ApplyEnabledState(*live, dialog.enabled);
  }
  if (!dialog.enabled) return;
  QPointer<QWidget> focus = dialog.focusWhileDisabled;
  dialog.focusWhileDisabled = nullptr;
  if (focus && focus->isEnabled() && widget && widget->focusWidget() != focus) focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  HWND__* window = LiveWindow(hwnd);
  if (!window) return FALSE;
  const BOOL wasDisabled = window->enabled ? FALSE : TRUE;
  window->enabled = enable != FALSE;
  if (!window->parent) {
    SetDialogEnabled(*window);
  } else if (HWND__* dialog = LiveWindow(window->parent)) {
    ApplyEnabledState(*window, dialog->enabled);
  } else if (window->widget) {
    window->widget->setEnabled(window->enabled);
  }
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
