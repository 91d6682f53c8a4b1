// The custom control library, loaded by programs under the name "bwcc.dll":
// the dialog class "BorDlg" with its window procedure BWCCDefDlgProc, the
// bitmap push button "BorBtn", the shade control "BorShade", and the entries
// through which a program creates its dialogs. Programs may call the entries
// directly, without loading the library first: each entry registers the
// library's classes on first use.
#pragma once

#include "windows/windows.h"

// Behaves as DefDlgProc and gives the dialog the library's look when it
// receives WM_INITDIALOG, before its dialog procedure runs.
LRESULT BWCCDefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

namespace ControlLibrary {

inline constexpr const char* FileName = "bwcc.dll";
inline constexpr const char* DialogClassName = "BorDlg";
inline constexpr const char* ButtonClassName = "BorBtn";
inline constexpr const char* ShadeClassName = "BorShade";

// Registers the library's classes and control widgets unless that was done.
void EnsureClassesRegistered();

// CreateDialogParam and DialogBoxParam of the windowing system, with the
// library's classes registered first.
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                       LPARAM initParam);
int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                   LPARAM initParam);

}  // namespace ControlLibrary
