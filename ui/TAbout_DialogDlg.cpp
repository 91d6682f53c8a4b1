/*
 * Answers the About dialog's OK button: the response table routes the command to Ok, which passes
 * only clicks on to TDialog::Ok.
 */
#include "TAbout_DialogDlg.h"

const TResponseTable<TAbout_DialogDlg> TAbout_DialogDlg::ResponseTable{
    &TDialog::ResponseTable,
    {
        {ID_FIRST + IDOK, &TAbout_DialogDlg::Ok},
    }};

TAbout_DialogDlg::TAbout_DialogDlg(PTWindowsObject AParent, LPCSTR AName) : TDialog(AParent, AName) {}

TAbout_DialogDlg::~TAbout_DialogDlg() = default;

void TAbout_DialogDlg::Ok(TMessage& Msg) {
  if (Msg.LP.Hi != BN_CLICKED) return;
  TDialog::Ok(Msg);
}
