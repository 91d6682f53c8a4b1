// Where windows are: GetWindowRect and MoveWindow.
#include "windows/control_classes.h"

#include <QWidget>

namespace {

QRect RectOf(const QWidget& widget) { return widget.isWindow() ? widget.frameGeometry() : widget.geometry(); }

}  // namespace

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  const QWidget* widget = WidgetOfWindow(hwnd);
  if (!widget || !rect) return FALSE;
  const QRect place = RectOf(*widget);
  *rect = {place.left(), place.top(), place.left() + place.width(), place.top() + place.height()};
  return TRUE;
}

// A top-level window's frame takes the new place; its client area changes
// size by as much as the outer size does.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  QWidget* widget = WidgetOfWindow(hwnd);
  if (!widget) return FALSE;
  const QRect before = RectOf(*widget);
  widget->move(x, y);
  const QSize client = widget->size() + QSize(width - before.width(), height - before.height());
  if (client != widget->size()) {
    if (widget->minimumSize() == widget->maximumSize()) widget->setFixedSize(client);
    widget->resize(client);
  }
  if (repaint) widget->update();
  return TRUE;
}
