// The dialog manager: dialogs made from templates, modeless or modal, and the
// default dialog window procedure.
#include "windows/dialog_accessibility.h"
#include "windows/dialog_controls.h"
#include "windows/dialog_input_filter.h"
#include "windows/dialog_keyboard.h"
#include "windows/dialog_widget.h"
#include "windows/dialog_window.h"
#include "windows/message_queue.h"
#include "windows/resources.h"
#include "windows/window_record.h"

namespace {

struct DialogRequest {
  HINSTANCE instance;
  LPCSTR templateName;
  HWND owner;
  DLGPROC dialogProc;
  LPARAM initParam;
  bool modal;
};

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCSTR name) {
  if (!name) return std::nullopt;
  const std::span<const BYTE> bytes = FindResource(instance, name, RT_DIALOG);
  if (bytes.empty()) return std::nullopt;
  return ReadDialogTemplate(bytes);
}

// Takes a half-built dialog apart again; its procedures have seen nothing of it.
void DiscardDialog(HWND hDlg) {
  for (HWND control : hDlg->controls) RetireWindowRecord(control);
  RetireWindowRecord(hDlg);
  delete hDlg->widget.data();
}

HWND BuildDialog(const DialogRequest& request, const DialogTemplate& dialog) {
  WNDCLASS wc;
  const char* className = dialog.className.empty() ? WC_DIALOG : dialog.className.c_str();
  if (!GetClassInfo(request.instance, className, &wc)) return nullptr;

  QWidget* ownerWidget = request.owner ? request.owner->widget.data() : nullptr;
  const DialogBaseUnits units = BaseUnitsOf(DialogFont(dialog));
  InstallDialogAccessibility();
  DialogWidget* widget = MakeDialogWidget({&dialog, &wc, ownerWidget, request.modal}, units);

  const HWND hDlg = NewWindowRecord(WindowKind::Dialog, widget);
  hDlg->windowProc = wc.lpfnWndProc;
  hDlg->instance = request.instance;
  hDlg->owner = request.owner;
  hDlg->style = dialog.style;
  hDlg->text = dialog.caption;
  hDlg->enabled = !(dialog.style & WS_DISABLED);
  hDlg->dialogProc = request.dialogProc;
  hDlg->modal = request.modal;
  if (!CreateDialogControls(hDlg, dialog, units)) {
    DiscardDialog(hDlg);
    return nullptr;
  }
  return hDlg;
}

// Builds the dialog and initialises it: WM_INITDIALOG through the window
// procedure, then the focus to the first tab stop unless the dialog procedure
// chose one itself. 0 when any step fails or the dialog destroyed itself.
HWND CreateDialogWindow(const DialogRequest& request) {
  if (request.owner && !IsWindow(request.owner)) return nullptr;
  const std::optional<DialogTemplate> dialog = LoadDialogTemplate(request.instance, request.templateName);
  if (!dialog) return nullptr;
  const HWND hDlg = BuildDialog(request, *dialog);
  if (!hDlg) return nullptr;
  InstallDialogInputFilter();

  const std::vector<HWND> stops = TabStopsOf(hDlg);
  const HWND firstStop = stops.empty() ? nullptr : stops.front();
  const LRESULT setFocus = SendMessage(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), request.initParam);
  if (!IsWindow(hDlg)) return nullptr;
  if (setFocus && IsWindow(firstStop)) firstStop->widget->setFocus(Qt::TabFocusReason);
  return hDlg;
}

// Processes events and posted messages until the dialog ends or is destroyed.
// A quit message ends the loop too, and stays for the application's loop.
void RunModalLoop(HWND hDlg) {
  for (HWND__* dialog = LiveDialog(hDlg); dialog && !dialog->ended; dialog = LiveDialog(hDlg)) {
    if (QuitPending()) return;
    MSG msg;
    if (!TakePostedMessage(&msg)) {
      ProcessEventsOrWait();
      continue;
    }
    if (!IsDialogMessage(hDlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// The end of a modal run: the owner takes input again and becomes active
// before the dialog is hidden, so the activation goes back to it.
void FinishModalRun(HWND__& dialog) {
  const HWND owner = dialog.owner;
  if (dialog.ownerDisabledByModal) {
    dialog.ownerDisabledByModal = false;
    EnableWindow(owner, TRUE);
  }
  if (dialog.widget) dialog.widget->hide();
  if (QWidget* ownerWidget = IsWindow(owner) ? owner->widget.data() : nullptr; ownerWidget && ownerWidget->isVisible())
    ownerWidget->activateWindow();
}

}  // namespace

HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                       LPARAM initParam) {
  const HWND owner = hwndOwner ? TopLevelOf(hwndOwner) : nullptr;
  if (hwndOwner && !owner) return nullptr;
  const HWND hDlg = CreateDialogWindow({hInstance, templateName, owner, dialogProc, initParam, false});
  if (hDlg && (hDlg->style & WS_VISIBLE)) ShowWindow(hDlg, SW_SHOWNORMAL);
  return hDlg;
}

int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND hwndOwner, DLGPROC dialogProc,
                   LPARAM initParam) {
  const HWND owner = hwndOwner ? TopLevelOf(hwndOwner) : nullptr;
  if (hwndOwner && !owner) return -1;
  const HWND hDlg = CreateDialogWindow({hInstance, templateName, owner, dialogProc, initParam, true});
  if (!hDlg) return -1;
  HWND__& dialog = *hDlg;  // the record outlives the handle: its result stays readable
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    dialog.ownerDisabledByModal = true;
  }
  if (!dialog.ended) ShowWindow(hDlg, SW_SHOWNORMAL);
  RunModalLoop(hDlg);
  FinishModalRun(dialog);
  DestroyWindow(hDlg);
  return dialog.ended ? dialog.endResult : IDCANCEL;
}

BOOL EndDialog(HWND hDlg, int result) {
  HWND__* dialog = LiveDialog(hDlg);
  if (!dialog) return FALSE;
  dialog->ended = true;
  dialog->endResult = result;
  if (dialog->modal) FinishModalRun(*dialog);
  WakeMessageLoop();
  return TRUE;
}

HWND GetDlgItem(HWND hDlg, int id) {
  HWND__* dialog = LiveDialog(hDlg);
  if (!dialog) return nullptr;
  for (HWND control : dialog->controls)
    if (control->controlId == static_cast<WORD>(id)) return control;
  return nullptr;
}

// Standard processing: WM_INITDIALOG asks for the focus on the first tab stop
// when there is no dialog procedure; WM_CLOSE gives the command IDCANCEL;
// WM_NEXTDLGCTL with a control's handle (lParam TRUE) gives it the focus
// (the form that steps along the tab stops is not needed here).
LRESULT DefDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND__* dialog = LiveDialog(hDlg);
  if (!dialog) return 0;
  const DLGPROC dialogProc = dialog->dialogProc;
  if (dialogProc) {
    const BOOL handled = dialogProc(hDlg, message, wParam, lParam);
    if (handled || message == WM_INITDIALOG) return handled;
  }
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      SendDialogCommand(hDlg, IDCANCEL);
      return 0;
    case WM_NEXTDLGCTL:
      if (const HWND control = reinterpret_cast<HWND>(wParam); LOWORD(lParam) && control && GetParent(control) == hDlg)
        SetFocus(control);
      return 0;
    default:
      return 0;
  }
}
