/*
 * Filters user input for widgets whose top-level window is a live dialog; other events pass
 * untouched. A disabled dialog's input is swallowed, and of an enabled one's only key presses are
 * examined. These are tested for Alt+F4, then turned into a WM_KEYDOWN message for
 * IsDialogMessage, whose answer decides whether the widget still gets the key.
 */
#include "windows/dialog_input_filter.h"

#include "windows/control_classes.h"
#include "windows/dialog_keyboard.h"
#include "windows/window_record.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// The virtual key of a dialog key, or 0.
WPARAM DialogKeyOf(const QKeyEvent& event) {
  // Shift+Tab and Enter on the keypad must still match, so their modifiers are ignored; with Ctrl,
  // Alt or Meta held, the key stays with the widget.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  if (modifiers != Qt::NoModifier) return 0;
  switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    default:
      return 0;
  }
}

bool IsAltF4(const QKeyEvent& event) {
  return event.key() == Qt::Key_F4 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
}

bool HandleKey(HWND hDlg, QWidget* receiver, const QKeyEvent& event) {
  if (IsAltF4(event)) {
    SendMessage(hDlg, WM_CLOSE, 0, 0);
    return true;
  }
  const WPARAM key = DialogKeyOf(event);
  if (!key) return false;
  const HWND target = WindowFromWidget(receiver);
  MSG msg{target ? target : hDlg, WM_KEYDOWN, key, 0};
  // Qt reports Shift+Tab as Key_Backtab, so that key itself counts as Shift. The guard has to live
  // until IsDialogMessage returns, as the Tab direction is read from it.
  const bool shift = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
  const ShiftStateForKey shiftState(shift);
  return IsDialogMessage(hDlg, &msg) != FALSE;
}

class DialogInputFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event->type()) || !watched->isWidgetType()) return false;
    auto* receiver = static_cast<QWidget*>(watched);
    const HWND hDlg = WindowFromWidget(receiver->window());
    const HWND__* dialog = LiveDialog(hDlg);
    if (!dialog) return false;
    if (!dialog->enabled) return true;
    if (event->type() != QEvent::KeyPress) return false;
    return HandleKey(hDlg, receiver, *static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

void InstallDialogInputFilter() {
  // The application object must exist before the first call, as it becomes the filter's parent.
  static const bool installed = [] {
    qApp->installEventFilter(new DialogInputFilter(qApp));
    return true;
  }();
  (void)installed;
}
