// Where a bitmap push button finds its normal face: the bitmap resource
// numbered 1000 + the control's ID in the module its dialog came from.
#pragma once

#include "windows/windows.h"

#include <QImage>

constexpr int ButtonPictureBase = 1000;

// The picture for control `id` of a dialog from module hInstance; a null
// image when the module holds none (or an unreadable one).
QImage LoadButtonPicture(HINSTANCE hInstance, int id);
