// What the system keeps for each window (a dialog or one of its controls), and
// the one table of live handles. A handle stays valid until DestroyWindow; the
// record itself is kept until the program ends, so a handle is never reused and
// a caller that held the record can still read what became of it.
#pragma once

#include "windows/windows.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

enum class WindowKind { Dialog, Button, Edit, Static, Custom };

struct HWND__ {
  WindowKind kind = WindowKind::Custom;
  QPointer<QWidget> widget;
  WNDPROC windowProc = nullptr;
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;  // a control's dialog
  HWND owner = nullptr;   // a dialog's owner
  DWORD style = 0;
  WORD controlId = 0;
  LPARAM userValue = 0;   // GetWindowLongPtr / SetWindowLongPtr
  std::string text;       // window text of controls that draw their own
  bool enabled = true;
  // A control disabled through its dialog only keeps its look: its palette
  // before, and whether it was its own rather than inherited.
  std::optional<QPalette> paletteBeforeDialogDisabled;
  bool ownPaletteBeforeDialogDisabled = false;
  bool destroying = false;

  // Dialogs only.
  DLGPROC dialogProc = nullptr;
  std::vector<HWND> controls;  // template order
  bool modal = false;
  bool ownerDisabledByModal = false;
  QPointer<QWidget> focusWhileDisabled;  // the control that had the focus when the dialog was disabled
  bool ended = false;
  int endResult = 0;
};

// A new live window record.
HWND NewWindowRecord(WindowKind kind, QWidget* widget);
// The record of a live window, or nullptr (also for 0 and stale handles).
HWND__* LiveWindow(HWND hwnd);
// The record of a live dialog, or nullptr.
HWND__* LiveDialog(HWND hwnd);
// Ends the handle's life: IsWindow is FALSE from now on.
void RetireWindowRecord(HWND hwnd);
// The live dialogs whose owner is hwnd.
std::vector<HWND> DialogsOwnedBy(HWND hwnd);
// The dialog of a control, or the window itself when it is a dialog.
HWND TopLevelOf(HWND hwnd);
