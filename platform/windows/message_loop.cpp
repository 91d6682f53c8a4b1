// Sending, getting and dispatching messages.
#include "windows/message_queue.h"
#include "windows/window_record.h"

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND__* window = LiveWindow(hwnd);
  if (!window || !window->windowProc) return 0;
  return window->windowProc(hwnd, message, wParam, lParam);
}

BOOL GetMessage(LPMSG msg, HWND, UINT, UINT) {
  while (!TakePostedMessage(msg)) ProcessEventsOrWait();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Keys reach the dialog manager straight from Qt's key events, so the queue
// holds no key messages to translate.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}
