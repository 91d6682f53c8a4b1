// The framework's dialog window, made from a dialog template in the module's
// resources: modeless with Create, modal with Execute (normally through
// TModule::ExecDialog). Both go through the control library's dialog-creation
// entries. The caption stays the template's.
#pragma once

#include "framework/TWindowsObject.h"

#include <string>

class TDialog;
using PTDialog = TDialog*;

class TDialog : public TWindowsObject {
 public:
  // AName: the template's name (a string, kept as a copy, or a number made
  // with MAKEINTRESOURCE).
  TDialog(PTWindowsObject AParent, LPCSTR AName, PTModule AModule = nullptr);

  // Registers the window class if needed and creates the modeless dialog,
  // owned by the parent's window. FALSE, with Status set, when it fails.
  BOOL Create() override;
  // Runs the dialog modally, owned by the parent's window, which is disabled
  // meanwhile. Returns the result given to EndDialog, or a negative code.
  int Execute() override;

  // The command of IDOK: when CanClose agrees, a modal dialog ends with
  // IDOK; a modeless one is shut down as by Cancel.
  void Ok(TMessage& Msg);
  // The command of IDCANCEL, without asking: a modal dialog ends with
  // IDCANCEL; a modeless one destroys its window and deletes this object with
  // its children, so nothing of it may be used when the handler returns.
  void Cancel(TMessage& Msg);
  // WM_CLOSE: as Cancel.
  virtual void WMClose(TMessage& Msg);
  // WM_QUERYENDSESSION: Msg.Result says whether the session may end.
  virtual void WMQueryEndSession(TMessage& Msg);
  // WM_DROPFILES, for a window that accepts files: Msg.WParam is the HDROP.
  // Ignored unless replaced.
  virtual void WMDropFiles(TMessage& Msg);

  // The class that the dialog's window is registered under ("TDialog"), and
  // its record: CS_HREDRAW | CS_VREDRAW, DefDlgProc, DLGWINDOWEXTRA window
  // bytes, the module's instance, the system's application icon and arrow
  // cursor, the brush COLOR_WINDOW + 1, no menu. GetWindowClass is called
  // only when the class is not registered yet.
  virtual LPCSTR GetClassName();
  virtual void GetWindowClass(WNDCLASS& AWndClass);

  LPCSTR TemplateName() const { return Name; }

  static const TResponseTable<TDialog> ResponseTable;
  const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }

  BOOL IsModal = FALSE;

 protected:
  // Closes the dialog with this result: EndDialog when modal; when modeless
  // the window is destroyed and the object deleted (see ShutDownWindow).
  void CloseDialog(int result);
  // The window that owns the dialog: the parent's, if any.
  HWND OwnerWindow() const;

 private:
  // Registers GetClassName() in the module unless it is known already;
  // false without a module or when the registration fails.
  [[nodiscard]] bool Register();

  // The framework's dialog procedure: finds the object of the window and
  // hands it the messages it answers.
  static BOOL DialogProcedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
  static BOOL InitDialog(HWND hDlg, PTDialog dialog);

  std::string NameCopy;
  LPCSTR Name;
};
