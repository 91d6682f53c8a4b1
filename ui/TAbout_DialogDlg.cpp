#include "TAbout_DialogDlg.h"

#include "TMainWindow.h"
#include "framework/TApplication.h"

const TResponseTable<TAbout_DialogDlg> TAbout_DialogDlg::ResponseTable{
    &TDialog::ResponseTable,
    {
        {ID_FIRST + IDOK, &TAbout_DialogDlg::Ok},
    }};

TAbout_DialogDlg::TAbout_DialogDlg(PTWindowsObject AParent, LPCSTR AName) : TDialog(AParent, AName) {}

TAbout_DialogDlg::~TAbout_DialogDlg() = default;

void TAbout_DialogDlg::SetupWindow() { TDialog::SetupWindow(); }

void TAbout_DialogDlg::Ok(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  TDialog::Ok(Msg);
}

// The About command of the main window: a new dialog each time, run modally;
// its result changes nothing.
void TMainWindow::TMainWindowAboutButton(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  GetModule()->ExecDialog(new TAbout_DialogDlg(this, "About_Dialog"));
}
