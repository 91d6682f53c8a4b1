// Dialog templates for the framework's tests, in a module of their own.
#pragma once

#include "windows/windows.h"

// "EDIT_DIALOG": OK (1), Cancel (2) and an edit field (104), in the system's
//   dialog class.
// "BUTTONS_DIALOG": OK and Cancel only, so an object for control 104 finds
//   nothing to bind.
// "CLASS_DIALOG": OK and Cancel in the window class "TestDlg_01", which the
//   dialog object has to register itself.
HINSTANCE TestModule();

inline constexpr int EditId = 104;
inline constexpr const char* TestClassName = "TestDlg_01";
