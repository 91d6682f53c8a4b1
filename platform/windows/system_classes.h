// The window procedure of the system's "EDIT" class, registered with the
// window-class registry at first use ("BUTTON" and "STATIC" use DefWindowProc).
#pragma once

#include "windows/windows.h"

// Understands EM_LIMITTEXT: wParam is the new limit, 0 for the largest.
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
