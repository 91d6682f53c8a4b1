/*
 * Builds script steps that find Qt's own file dialog in the modal widget, act on it and return
 * true, or return false so that ModalDriver calls them again on a later poll.
 */
#include "FileDialogSteps.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

QFileDialog* AsFileDialog(QWidget* modal) { return qobject_cast<QFileDialog*>(modal); }

QLineEdit* FileNameField(QWidget* modal) {
  QFileDialog* dialog = AsFileDialog(modal);
  return dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

ModalDriver::Step TypeAndEnter(const QString& name) {
  return [name](QWidget* modal) {
    QLineEdit* field = FileNameField(modal);
    if (field == nullptr || QApplication::focusWidget() != field) return false;
    field->setText(name);
    // The field is the timer's context, so the key press is dropped if the field is destroyed
    // first.
    QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
    return true;
  };
}

ModalDriver::Step CancelFileDialog() {
  return [](QWidget* modal) {
    QFileDialog* dialog = AsFileDialog(modal);
    if (dialog == nullptr) return false;
    dialog->reject();
    return true;
  };
}
