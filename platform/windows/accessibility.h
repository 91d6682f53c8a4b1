// Names for assistive technology (screen readers), beyond what the window
// texts give: the name a control is announced by.
#pragma once

#include "windows/windows.h"

// Gives a window the name that screen readers announce it by, for a control
// whose window text does not say what it does (a picture button). FALSE for a
// handle that is not a live window.
BOOL SetAccessibleName(HWND hwnd, LPCSTR name);
