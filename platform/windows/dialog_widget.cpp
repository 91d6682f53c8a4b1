#include "windows/dialog_widget.h"

#include "windows/control_classes.h"

#include <QCloseEvent>

DialogWidget::DialogWidget(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {}

// The window stays unless its window procedure destroys it; a disabled window
// does not close at all.
void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  const HWND hwnd = WindowFromWidget(this);
  if (IsWindowEnabled(hwnd)) SendMessage(hwnd, WM_CLOSE, 0, 0);
}
