/*
 * Posted messages wait in one process-wide queue. Posting appends and wakes the Qt event loop,
 * while GetMessage alternates between taking a message and processing events until there is one to
 * take. Quitting is a flag beside the queue, not an entry in it.
 */
#include "windows/message_queue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <deque>

namespace {

struct PostedMessages {
  std::deque<MSG> queue;
  bool quitPosted = false;
  int quitCode = 0;
};

PostedMessages& Posted() {
  static PostedMessages posted;
  return posted;
}

}  // namespace

bool TakePostedMessage(MSG* msg) {
  PostedMessages& posted = Posted();
  while (!posted.queue.empty()) {
    const MSG next = posted.queue.front();
    posted.queue.pop_front();
    // Checked again because the window may have been destroyed since PostMessage accepted it; a
    // message with hwnd 0 passes.
    if (next.hwnd && !IsWindow(next.hwnd)) continue;
    *msg = next;
    return true;
  }
  if (!posted.quitPosted) return false;
  // Two PostQuitMessage calls before this point give one WM_QUIT, with the later code.
  posted.quitPosted = false;
  *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(posted.quitCode), 0};
  return true;
}

bool QuitPending() { return Posted().quitPosted; }

void ProcessEventsOrWait() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }

void WakeMessageLoop() {
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  Posted().queue.push_back(MSG{hwnd, message, wParam, lParam});
  WakeMessageLoop();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Posted().quitPosted = true;
  Posted().quitCode = exitCode;
  WakeMessageLoop();
}
