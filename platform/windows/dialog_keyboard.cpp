// IsDialogMessage: Tab and Shift+Tab move the focus over the tab stops in
// template order and round; Enter presses the focused push button, or gives
// the command IDOK; Esc gives the command IDCANCEL. Commands go to the dialog
// as WM_COMMAND with notification 0, exactly as a click gives them.
#include "windows/dialog_keyboard.h"

#include "windows/control_classes.h"
#include "windows/dialog_controls.h"
#include "windows/window_record.h"

#include <QAbstractButton>
#include <QGuiApplication>

#include <algorithm>
#include <optional>

namespace {

std::optional<bool> shiftDownForKey;

bool ShiftDown() {
  return shiftDownForKey.value_or(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// The control that has the focus within the dialog, active or not.
HWND FocusedControl(HWND hDlg) {
  QWidget* dialog = WidgetOfWindow(hDlg);
  const HWND focused = dialog ? WindowFromWidget(dialog->focusWidget()) : nullptr;
  return focused && GetParent(focused) == hDlg ? focused : nullptr;
}

void MoveFocus(HWND hDlg, bool forward) {
  const std::vector<HWND> stops = TabStopsOf(hDlg);
  if (stops.empty()) return;
  const auto current = std::find(stops.begin(), stops.end(), FocusedControl(hDlg));
  std::size_t next;
  if (current == stops.end())
    next = forward ? 0 : stops.size() - 1;
  else {
    const std::size_t index = static_cast<std::size_t>(current - stops.begin());
    next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  }
  WidgetOfWindow(stops[next])->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void PressFocusedButtonOrOk(HWND hDlg) {
  auto* button = qobject_cast<QAbstractButton*>(WidgetOfWindow(FocusedControl(hDlg)));
  if (button)
    button->click();
  else
    SendDialogCommand(hDlg, IDOK);
}

bool IsForDialog(HWND hDlg, const MSG& msg) { return msg.hwnd == hDlg || GetParent(msg.hwnd) == hDlg; }

}  // namespace

ShiftStateForKey::ShiftStateForKey(bool down) { shiftDownForKey = down; }
ShiftStateForKey::~ShiftStateForKey() { shiftDownForKey.reset(); }

std::vector<HWND> TabStopsOf(HWND hDlg) {
  std::vector<HWND> stops;
  HWND__* dialog = LiveDialog(hDlg);
  if (!dialog) return stops;
  for (HWND control : dialog->controls) {
    QWidget* widget = control->widget;
    if ((control->style & WS_TABSTOP) && control->enabled && widget && widget->isVisibleTo(dialog->widget))
      stops.push_back(control);
  }
  return stops;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG msg) {
  if (!LiveDialog(hDlg) || !msg || msg->message != WM_KEYDOWN || !IsForDialog(hDlg, *msg)) return FALSE;
  switch (msg->wParam) {
    case VK_TAB:
      MoveFocus(hDlg, !ShiftDown());
      return TRUE;
    case VK_RETURN:
      PressFocusedButtonOrOk(hDlg);
      return TRUE;
    case VK_ESCAPE:
      SendDialogCommand(hDlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}
