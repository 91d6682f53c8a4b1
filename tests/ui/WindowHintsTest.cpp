// What the window manager is told about the program's two dialogs: both of a
// fixed size with no maximise box, the main window with a minimise box, the
// About dialog without.
#include "MainWindowFixture.h"

#include "windows/control_classes.h"
#include "windows/frame_hints.h"
#include "windows/window_record.h"

#include <QApplication>

namespace {

struct Frame {
  bool minimise, maximise, close, resizable;
  bool operator==(const Frame&) const = default;
};

void PrintTo(const Frame& f, std::ostream* out) {
  *out << "minimise " << f.minimise << ", maximise " << f.maximise << ", close " << f.close << ", resizable "
       << f.resizable;
}

Frame FrameOf(QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  return {flags.testFlag(Qt::WindowMinimizeButtonHint), flags.testFlag(Qt::WindowMaximizeButtonHint),
          flags.testFlag(Qt::WindowCloseButtonHint), window->minimumSize() != window->maximumSize()};
}

// The hints written for the window manager, in the same terms.
Frame HintedFrameOf(DWORD style) {
  using namespace frame_hint;
  const FrameHints hints = FrameHintsOf(style);
  EXPECT_EQ(bool(hints.functions & kFunctionMinimize), bool(hints.decorations & kDecorMinimize));
  EXPECT_EQ(bool(hints.functions & kFunctionMaximize), bool(hints.decorations & kDecorMaximize));
  EXPECT_EQ(bool(hints.functions & kFunctionResize), bool(hints.decorations & kDecorResizeHandle));
  return {bool(hints.functions & kFunctionMinimize), bool(hints.functions & kFunctionMaximize),
          bool(hints.functions & kFunctionClose), bool(hints.functions & kFunctionResize)};
}

using WindowHintsTest = MainWindowFixture;

TEST_F(WindowHintsTest, MainWindowMinimisesButNeitherMaximisesNorResizes) {
  const Frame expected{true, false, true, false};
  EXPECT_EQ(FrameOf(WidgetOfWindow(hwnd)), expected);
  EXPECT_EQ(HintedFrameOf(hwnd->style), expected);
}

TEST_F(WindowHintsTest, AboutDialogOnlyCloses) {
  const Frame expected{false, false, true, false};
  Frame shown{}, hinted{};
  auto look = [&](QWidget* modal) {
    if (modal->windowTitle() != "About Vesprel") return false;
    shown = FrameOf(modal);
    hinted = HintedFrameOf(WindowFromWidget(modal)->style);
    SendMessage(WindowFromWidget(modal), WM_COMMAND, IDOK, MAKELPARAM(0, BN_CLICKED));
    return true;
  };
  CommandWith(ID_ABOUT, {look});
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(hinted, expected);
}

}  // namespace
