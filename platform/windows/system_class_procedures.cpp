/*
 * Default message handling for system window classes: DefWindowProc acts on WM_CLOSE alone, and
 * EditWindowProc adds the text limit.
 */
#include "windows/system_classes.h"

#include "windows/edit_control.h"
#include "windows/window_record.h"

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_LIMITTEXT) {
    HWND__* window = LiveWindow(hwnd);
    // Without a live EditControl nothing changes, yet the message still ends here.
    if (auto* edit = window ? dynamic_cast<EditControl*>(window->widget.data()) : nullptr)
      edit->setTextLimit(static_cast<int>(wParam));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
