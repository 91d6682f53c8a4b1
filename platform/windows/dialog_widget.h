// The top-level widget of a dialog. A plain QWidget rather than a QDialog, so
// that no default button, Enter/Esc handling or reject() of Qt's stands in the
// way of the dialog manager. Closing it from the window's frame asks the
// window procedure with WM_CLOSE instead. A window disabled by a modal dialog
// or box hands its activation on to that dialog, so the keyboard stays there.
#pragma once

#include <QWidget>

class DialogWidget : public QWidget {
 public:
  DialogWidget(QWidget* owner, Qt::WindowFlags flags);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  // A window that accepts files (DragAcceptFiles) takes a drop of local
  // files as WM_DROPFILES, while it is enabled.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The window that takes the activation when `window` is activated while it is
// disabled: its enabled modal dialog, the modal box above it, or a box it
// shows meanwhile; 0 for none.
QWidget* ModalStandInFor(QWidget* window);
