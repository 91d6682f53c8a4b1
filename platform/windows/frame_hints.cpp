/*
 * Turns a window style into Motif frame hints and stores them as a property of the native X11
 * window. FrameHintsOf translates the style bits and needs no window; ApplyFrameHints calls it,
 * looks up the property's atom and sends the five values to the X server. Where Qt has no xcb, or
 * there is no connection, nothing is written.
 */
#include "windows/frame_hints.h"
#include "windows/x_connection.h"

#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

using namespace frame_hint;

namespace {

// The styles that give a window a border.
constexpr DWORD kBorderStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | DS_MODALFRAME;

#if QT_CONFIG(xcb)
// Waits for the server's answer, which creates the atom if it does not exist yet. A failed request
// gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}
#endif

// Each frame part a window style asks for: the decoration drawn and what the
// user may do with it. A caption is WS_BORDER | WS_DLGFRAME: both bits count.
struct StyleFrameParts {
  DWORD style;
  unsigned decoration;
  unsigned function;
};
constexpr StyleFrameParts kStyleFrameParts[] = {
    {WS_CAPTION, kDecorTitle, kFunctionMove},
    {WS_SYSMENU, kDecorMenu, kFunctionClose},
    {WS_MINIMIZEBOX, kDecorMinimize, kFunctionMinimize},
    {WS_MAXIMIZEBOX, kDecorMaximize, kFunctionMaximize},
    {WS_THICKFRAME, kDecorResizeHandle, kFunctionResize},
};

}  // namespace

FrameHints FrameHintsOf(DWORD style) {
  FrameHints hints;
  if (style & kBorderStyles) hints.decorations |= kDecorBorder;
  for (const StyleFrameParts& parts : kStyleFrameParts) {
    // WS_BORDER alone is half of WS_CAPTION, so it gives a border but no title and no move
    // function.
    if ((style & parts.style) == parts.style) {
      hints.decorations |= parts.decoration;
      hints.functions |= parts.function;
    }
  }
  return hints;
}

void ApplyFrameHints(QWidget* window, DWORD style) {
#if QT_CONFIG(xcb)
  xcb_connection_t* const connection = XConnection();
  if (!window || !connection) return;
  const xcb_atom_t property = Atom(connection, "_MOTIF_WM_HINTS");
  if (property == XCB_ATOM_NONE) return;
  const FrameHints hints = FrameHintsOf(style);
  // Both flags are set, so zero functions means none are offered rather than none being stated.
  const uint32_t value[5] = {kHintsFunctions | kHintsDecorations, hints.functions, hints.decorations, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), property,
                      property, 32, 5, value);
  // xcb queues its requests; the flush sends this one now.
  xcb_flush(connection);
#else
  (void)window;
  (void)style;
#endif
}
