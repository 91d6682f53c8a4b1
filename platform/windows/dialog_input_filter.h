// Keyboard and mouse input to dialogs, seen before any widget gets it: a
// disabled dialog takes none; Tab, Shift+Tab, Enter and Esc go to the dialog
// manager (IsDialogMessage) instead of the focused widget; Alt+F4 sends
// WM_CLOSE, as the window's Close command does.
#pragma once

// Installs the filter on the application once; later calls do nothing.
void InstallDialogInputFilter();
