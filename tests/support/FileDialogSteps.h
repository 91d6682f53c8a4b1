// Steps of a ModalDriver script for the file dialog.
#pragma once

#include "ModalDriver.h"

class QFileDialog;
class QLineEdit;

// The modal widget as a file dialog, or nullptr when it is something else.
QFileDialog* AsFileDialog(QWidget* modal);
// The file dialog's name field, or nullptr when the modal widget is no file dialog.
QLineEdit* FileNameField(QWidget* modal);
// Cancels the file dialog.
ModalDriver::Step CancelFileDialog();
