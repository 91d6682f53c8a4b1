/*
 * Connects the control library to the windowing system through window classes, widget factories
 * and dialog entries. Registration may start from the library table or from an entry called
 * directly, and both ways end in RegisterClasses. Dialogs then get their look when BWCCDefDlgProc
 * receives WM_INITDIALOG.
 */
#include "control_library.h"

#include "bitmap_button.h"
#include "button_picture.h"
#include "dialog_look.h"
#include "shade_control.h"

#include "windows/control_classes.h"
#include "windows/library_table.h"

namespace {

constexpr DWORD ShadeTypeMask = 0x000F;

QWidget* MakeBitmapButton(const CONTROL_CREATE& create, QWidget* parent) {
  const QString text = QString::fromLatin1(create.text != nullptr ? create.text : "");
  return new BitmapButton(create.id, LoadButtonPicture(create.hInstance, create.id), text, parent);
}

QWidget* MakeShadeControl(const CONTROL_CREATE& create, QWidget* parent) {
  // The mask drops the general window style bits: 0x50000002 gives type 2, a horizontal dip.
  return new ShadeControl(static_cast<int>(create.style & ShadeTypeMask), parent);
}

WNDCLASS ControlClass(LPCSTR name) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;  // the widgets do the controls' work
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  return wc;
}

WNDCLASS DialogClass() {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BWCCDefDlgProc;
  // DefDlgProc keeps its per-dialog state in these extra bytes, so a dialog class must reserve
  // them.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A system colour is passed as its index plus one, so that index 0 is not taken for a null
  // brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  wc.lpszClassName = ControlLibrary::DialogClassName;
  return wc;
}

// Registering twice is harmless: the second RegisterClass and
// RegisterControlWidget of a name change nothing.
void RegisterClasses() {
  const WNDCLASS dialog = DialogClass();
  RegisterClass(&dialog);
  const WNDCLASS button = ControlClass(ControlLibrary::ButtonClassName);
  RegisterClass(&button);
  RegisterControlWidget(ControlLibrary::ButtonClassName, MakeBitmapButton);
  const WNDCLASS shade = ControlClass(ControlLibrary::ShadeClassName);
  RegisterClass(&shade);
  RegisterControlWidget(ControlLibrary::ShadeClassName, MakeShadeControl);
}

// Dialogs of the program may still use the classes: releasing leaves them.
void Detach() {}

const bool InLibraryTable = RegisterLibrary({ControlLibrary::FileName, RegisterClasses, Detach});

}  // namespace

LRESULT BWCCDefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlLibrary::EnsureClassesRegistered();
  if (message == WM_INITDIALOG) {
    // The look goes on before DefDlgProc handles the message; without a widget it is skipped, and
    // the message still goes on.
    if (QWidget* dialog = WidgetOfWindow(hDlg)) ControlLook::ApplyToDialog(dialog);
  }
  return DefDlgProc(hDlg, message, wParam, lParam);
}

namespace ControlLibrary {

void EnsureClassesRegistered() {
  // The static's initialiser runs once, so later calls, including one for each dialog message,
  // cost little. The comma runs RegisterClasses for its effect and stores InLibraryTable.
  static const bool registered = (RegisterClasses(), InLibraryTable);
  (void)registered;
}

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                       LPARAM initParam) {
  EnsureClassesRegistered();
  // The leading :: reaches the windowing system's function; without it this function would call
  // itself.
  return ::CreateDialogParam(hInstance, templateName, hwndOwner, dialogProc, initParam);
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                   LPARAM initParam) {
  EnsureClassesRegistered();
  return ::DialogBoxParam(hInstance, templateName, hwndOwner, dialogProc, initParam);
}

}  // namespace ControlLibrary
