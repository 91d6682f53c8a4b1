/*
 * Finds the file dialog by its line edit named "fileNameEdit"; the steps built on this return
 * false, to be polled again, while another widget is modal.
 */
#include "FileDialogSteps.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

QLineEdit* FileNameField(QWidget* modal) {
  auto* dialog = qobject_cast<QDialog*>(modal);
  return dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

QDialog* AsFileDialog(QWidget* modal) { return FileNameField(modal) ? qobject_cast<QDialog*>(modal) : nullptr; }

ModalDriver::Step TypeAndEnter(const QString& name) {
  // Captures the name by value, since the step runs after this function has returned.
  return [name](QWidget* modal) {
    QLineEdit* field = FileNameField(modal);
    if (field == nullptr || QApplication::focusWidget() != field) return false;
    field->setText(name);
    // With the field as the timer's context, Qt drops the key press if the field is destroyed
    // first.
    QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
    return true;
  };
}

ModalDriver::Step CancelFileDialog() {
  return [](QWidget* modal) {
    QDialog* dialog = AsFileDialog(modal);
    if (dialog == nullptr) return false;
    dialog->reject();
    return true;
  };
}
