// The controls of a dialog template, made as Qt widgets inside the dialog.
#pragma once

#include "windows/dialog_template.h"
#include "windows/dialog_units.h"

// Creates the template's controls in hDlg's widget, in template order, with
// their handles; false when one of them cannot be made (its class is not
// registered, or no widget maker is known for it).
[[nodiscard]] bool CreateDialogControls(HWND hDlg, const DialogTemplate& dialog, const DialogBaseUnits& units);

// Gives the dialog the command `id` as a click on that button does: WM_COMMAND
// with the ID and BN_CLICKED. Enter, Esc and WM_CLOSE give their commands so too.
void SendDialogCommand(HWND hDlg, int id);
