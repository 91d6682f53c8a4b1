#include "windows/dialog_widget.h"

#include "windows/control_classes.h"
#include "windows/dropped_files.h"
#include "windows/frame_hints.h"
#include "windows/window_record.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDropEvent>
#include <QPointer>
#include <QTimer>

DialogWidget::DialogWidget(QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags) {}

// The window stays unless its window procedure destroys it; a disabled window
// does not close at all.
void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  const HWND hwnd = WindowFromWidget(this);
  if (IsWindowEnabled(hwnd)) SendMessage(hwnd, WM_CLOSE, 0, 0);
}

QWidget* ModalStandInFor(QWidget* window) {
  const HWND hwnd = WindowFromWidget(window);
  if (!hwnd || IsWindowEnabled(hwnd)) return nullptr;
  for (HWND owned : DialogsOwnedBy(hwnd)) {
    QWidget* widget = owned->widget;
    if (owned->modal && owned->enabled && widget && widget->isVisible()) return widget;
  }
  // A message box or a file dialog of Qt's own, owned by this window.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window && modal->isVisible()) return modal;
  // A box of Qt's own that the disabled window shows without being modal to
  // Qt (a window blocked by a modal one never hears of its Close button).
  for (QDialog* box : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    if (box->isWindow() && box->isVisible()) return box;
  }
  return nullptr;
}

// A click on a disabled owner (or the window manager) may activate it; the
// activation goes on to its modal dialog, as the system's dialogs do. Later,
// not within the activation that Qt is still delivering.
bool DialogWidget::event(QEvent* event) {
  // Shown: the native window exists and is about to be mapped.
  if (event->type() == QEvent::Show) {
    if (const HWND hwnd = WindowFromWidget(this)) ApplyFrameHints(this, hwnd->style);
  }
  if (event->type() == QEvent::WindowActivate) {
    if (QPointer<QWidget> standIn = ModalStandInFor(this)) {
      QTimer::singleShot(0, standIn, [standIn] {
        if (!standIn || !standIn->isVisible()) return;
        standIn->raise();
        standIn->activateWindow();
      });
    }
  }
  return QWidget::event(event);
}

void DialogWidget::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void DialogWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (IsWindowEnabled(WindowFromWidget(this)) && FirstDroppedFile(event->mimeData())) event->acceptProposedAction();
}

void DialogWidget::dropEvent(QDropEvent* event) {
  const HWND hwnd = WindowFromWidget(this);
  const std::optional<QByteArray> path = FirstDroppedFile(event->mimeData());
  if (!path || !IsWindowEnabled(hwnd)) return;
  event->acceptProposedAction();
  HDROP__ drop{{*path}};
  SendMessage(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(&drop), 0);
}
