// The top-level widget of a dialog. A plain QWidget rather than a QDialog, so
// that no default button, Enter/Esc handling or reject() of Qt's stands in the
// way of the dialog manager. Closing it from the window's frame asks the
// window procedure with WM_CLOSE instead.
#pragma once

#include <QWidget>

class DialogWidget : public QWidget {
 public:
  DialogWidget(QWidget* owner, Qt::WindowFlags flags);

 protected:
  void closeEvent(QCloseEvent* event) override;
};
