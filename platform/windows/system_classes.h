// Window procedures of the system's control classes "BUTTON", "EDIT" and
// "STATIC", registered with the window-class registry at first use.
#pragma once

#include "windows/windows.h"

LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Understands EM_LIMITTEXT: wParam is the new limit, 0 for the largest.
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
