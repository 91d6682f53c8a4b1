#include "FileDialogSteps.h"

#include <QFileDialog>
#include <QLineEdit>

QFileDialog* AsFileDialog(QWidget* modal) { return qobject_cast<QFileDialog*>(modal); }

QLineEdit* FileNameField(QWidget* modal) {
  QFileDialog* dialog = AsFileDialog(modal);
  return dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

ModalDriver::Step CancelFileDialog() {
  return [](QWidget* modal) {
    QFileDialog* dialog = AsFileDialog(modal);
    if (dialog == nullptr) return false;
    dialog->reject();
    return true;
  };
}
