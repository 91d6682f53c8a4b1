/*
 * Ties a dialog window to its C++ object and routes messages there. Create and Execute register
 * the window class, then pass the object's address through the creation call; InitDialog stores it
 * in the window, and DialogProcedure reads it back for later messages. The OK and Cancel commands
 * are bound in the response table and close the dialog through CloseDialog. A failed set-up is
 * carried in Status, which both creation paths check after the call returns.
 */
#include "framework/TDialog.h"

#include "controls/control_library.h"
#include "framework/FrameworkErrors.h"
#include "framework/TApplication.h"

const TResponseTable<TDialog> TDialog::ResponseTable{
    &TWindowsObject::ResponseTable,
    {
        {ID_FIRST + IDOK, &TDialog::Ok},
        {ID_FIRST + IDCANCEL, &TDialog::Cancel},
    }};

TDialog::TDialog(PTWindowsObject AParent, LPCSTR AName, PTModule AModule) : TWindowsObject(AParent, AModule) {
  // A null or numeric name is not a pointer to text, so it is kept as it is; a string is copied,
  // and the caller's buffer need not outlive the constructor.
  if (AName == nullptr || IS_INTRESOURCE(AName)) {
    Name = AName;
  } else {
    NameCopy = AName;
    Name = NameCopy.c_str();
  }
}

BOOL TDialog::Create() {
  IsModal = FALSE;
  if (!Register()) {
    Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  HWND window = ControlLibrary::CreateDialogParam(GetModule()->hInstance, Name, OwnerWindow(), DialogProcedure,
                                                  reinterpret_cast<LPARAM>(this));
  if (window == nullptr) {
    // A code already recorded during set-up says more than the general one, so it is kept.
    if (Status == 0) Status = EM_INVALIDWINDOW;
    return FALSE;
  }
  if (Status != 0) {  // the set-up failed
    DestroyWindow(ReleaseWindow());
    return FALSE;
  }
  return TRUE;
}

int TDialog::Execute() {
  IsModal = TRUE;
  if (!Register()) {
    Status = EM_INVALIDWINDOW;
    return Status;
  }
  int result = ControlLibrary::DialogBoxParam(GetModule()->hInstance, Name, OwnerWindow(), DialogProcedure,
                                              reinterpret_cast<LPARAM>(this));
  // InitDialog ends a failed modal dialog with Status as the result, so this check must come
  // before the next one, which would replace that code with EM_INVALIDWINDOW.
  if (Status != 0) return Status;  // the set-up failed and ended the dialog
  if (result < 0) {
    Status = EM_INVALIDWINDOW;
    return Status;
  }
  return result;
}

void TDialog::Ok(TMessage&) {
  if (CanClose()) CloseDialog(IDOK);
}

void TDialog::Cancel(TMessage&) { CloseDialog(IDCANCEL); }

void TDialog::WMClose(TMessage&) { CloseDialog(IDCANCEL); }

void TDialog::WMDropFiles(TMessage&) {}

void TDialog::WMQueryEndSession(TMessage& Msg) {
  PTApplication application = GetApplication();
  bool isMainWindow = application != nullptr && application->MainWindow == this;
  // Asking the application lets a program's own TApplication::CanClose decide; the default one
  // comes back to this dialog's CanClose.
  Msg.Result = isMainWindow ? application->CanClose() : CanClose();
}

LPCSTR TDialog::GetClassName() { return "TDialog"; }

void TDialog::GetWindowClass(WNDCLASS& AWndClass) {
  AWndClass.style = CS_HREDRAW | CS_VREDRAW;
  AWndClass.lpfnWndProc = DefDlgProc;
  AWndClass.cbClsExtra = 0;
  AWndClass.cbWndExtra = DLGWINDOWEXTRA;
  AWndClass.hInstance = GetModule()->hInstance;
  AWndClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  AWndClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  AWndClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  AWndClass.lpszMenuName = nullptr;
  AWndClass.lpszClassName = GetClassName();
}

void TDialog::CloseDialog(int result) {
  if (IsModal) {
    EndDialog(HWindow, result);
  } else {
    ShutDownWindow();  // deletes this object
  }
}

bool TDialog::Register() {
  if (GetModule() == nullptr) return false;
  WNDCLASS wc;
  if (GetClassInfo(GetModule()->hInstance, GetClassName(), &wc)) return true;
  GetWindowClass(wc);
  return RegisterClass(&wc) != FALSE;
}

HWND TDialog::OwnerWindow() const { return Parent != nullptr ? Parent->HWindow : nullptr; }

BOOL TDialog::InitDialog(HWND hDlg, PTDialog dialog) {
  // Stored before SetupWindow, so that messages sent during set-up already find their object.
  SetWindowLongPtr(hDlg, reinterpret_cast<LPARAM>(dialog));
  dialog->HWindow = hDlg;
  dialog->SetupWindow();
  // A modeless dialog is left standing here; Create destroys it once it sees the Status.
  if (dialog->Status != 0 && dialog->IsModal) EndDialog(hDlg, dialog->Status);
  return TRUE;
}

BOOL TDialog::DialogProcedure(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return InitDialog(hDlg, reinterpret_cast<PTDialog>(lParam));
  auto dialog = reinterpret_cast<PTDialog>(GetWindowLongPtr(hDlg));
  // Messages can arrive before WM_INITDIALOG has stored the object; they are left to the default
  // handling.
  if (dialog == nullptr) return FALSE;
  TMessage msg(hDlg, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      return dialog->DispatchCommand(msg);  // the handler may have deleted the object
    case WM_CLOSE:
      dialog->WMClose(msg);  // may delete the object
      return TRUE;
    case WM_DROPFILES:
      dialog->WMDropFiles(msg);
      return TRUE;
    case WM_QUERYENDSESSION:
      dialog->WMQueryEndSession(msg);
      return static_cast<BOOL>(msg.Result);
    case WM_DESTROY:
      dialog->WindowDestroyed();
      return FALSE;
    default:
      return FALSE;
  }
}
