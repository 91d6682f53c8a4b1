// The mouse cursor: the arrow, or a cursor shown over every window of the
// program until the arrow comes back.
#include "windows/windows.h"
#include "windows/x_connection.h"

#include <QCursor>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

struct HCURSOR__ {
  Qt::CursorShape shape;
};

namespace {

HCURSOR__ arrowCursor{Qt::ArrowCursor};
HCURSOR__ waitCursor{Qt::WaitCursor};

struct CursorState {
  HCURSOR shown = &arrowCursor;
  bool overriding = false;  // whether an override cursor of ours is in place
};

CursorState& State() {
  static CursorState state;
  return state;
}

// A cursor change is a request to the X server that waits in the connection's
// buffer until the event loop runs again; a caller that keeps the thread busy
// after SetCursor would never see it. Flush the connection at once.
void FlushWindowSystem() {
#if QT_CONFIG(xcb)
  if (xcb_connection_t* connection = XConnection()) xcb_flush(connection);
#endif
}

void ShowCursor(HCURSOR cursor) {
  CursorState& state = State();
  if (cursor == &arrowCursor) {
    if (state.overriding) QGuiApplication::restoreOverrideCursor();
    state.overriding = false;
  } else {
    const QCursor shape(cursor ? cursor->shape : Qt::BlankCursor);
    if (state.overriding)
      QGuiApplication::changeOverrideCursor(shape);
    else
      QGuiApplication::setOverrideCursor(shape);
    state.overriding = true;
  }
  FlushWindowSystem();
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name) {
  if (hInstance) return nullptr;  // modules of this system hold no cursors
  if (name == IDC_ARROW) return &arrowCursor;
  if (name == IDC_WAIT) return &waitCursor;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = State().shown;
  State().shown = cursor;
  if (cursor != previous) ShowCursor(cursor);
  return previous;
}
