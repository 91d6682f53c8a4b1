// Steps of a ModalDriver script for the file dialog.
#pragma once

#include "ModalDriver.h"

class QDialog;
class QLineEdit;

// The modal widget as a file dialog (a dialog with a file-name field), or
// nullptr when it is something else.
QDialog* AsFileDialog(QWidget* modal);
// The file dialog's name field, or nullptr when the modal widget is no file dialog.
QLineEdit* FileNameField(QWidget* modal);
// Waits until the dialog's name field has the focus, puts `name` into it at
// once (any characters, as typed or pasted) and presses Enter. Enter is
// pressed from the event loop, after the step: what it opens (a message box)
// is then driven by the next step.
ModalDriver::Step TypeAndEnter(const QString& name);
// Cancels the file dialog.
ModalDriver::Step CancelFileDialog();
