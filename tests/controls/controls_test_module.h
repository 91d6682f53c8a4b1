// A module for the control library's tests: a dialog of the library's class
// with its three kinds of control, and a small picture for button 501.
#pragma once

#include "windows/windows.h"

#include <QImage>

inline constexpr const char* ShadedDialogName = "Shaded_Dialog";
inline constexpr int PictureButtonId = 501;
inline constexpr int ShadeId = 103;

HINSTANCE ControlsTestModule();
// Bitmap 1501 of the module as the pixels it holds.
QImage PictureOfButton501();
