// How dialogs present themselves to assistive technology: the dialog window
// as a dialog named by its caption, and each edit field named by the text of
// the label in front of it.
#pragma once

#include "windows/windows.h"

#include <vector>

// Makes every dialog window announce itself as a dialog (once per program).
void InstallDialogAccessibility();
// Ties each edit field to the static text to its left on the same line, the
// label a reader of the dialog sees before the field.
void TieLabelsToFields(const std::vector<HWND>& controls);
