// DestroyWindow: the owned dialogs go first; the window procedure hears
// WM_DESTROY, then each control's does; the handles end, and the widget goes
// at the next turn of the event loop, since the call may come from inside one
// of its own event handlers (a click on Cancel).
#include "windows/message_queue.h"
#include "windows/window_record.h"

#include <algorithm>

namespace {

void ForgetControl(HWND hDlg, HWND control) {
  if (HWND__* dialog = LiveWindow(hDlg)) std::erase(dialog->controls, control);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  if (!window || window->destroying) return FALSE;
  window->destroying = true;
  for (HWND owned : DialogsOwnedBy(hwnd)) DestroyWindow(owned);
  if (window->widget) window->widget->hide();

  SendMessage(hwnd, WM_DESTROY, 0, 0);
  const std::vector<HWND> controls = window->controls;
  for (HWND control : controls) {
    SendMessage(control, WM_DESTROY, 0, 0);
    RetireWindowRecord(control);
  }
  if (window->parent) ForgetControl(window->parent, hwnd);

  QWidget* widget = window->widget;
  RetireWindowRecord(hwnd);
  WakeMessageLoop();
  if (widget) widget->deleteLater();
  return TRUE;
}
