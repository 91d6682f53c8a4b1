// The About dialog: the program's icon, name, version and credits from the
// template "About_Dialog", closed by its OK button.
#pragma once

#include "framework/TDialog.h"

class TAbout_DialogDlg : public TDialog {
 public:
  TAbout_DialogDlg(PTWindowsObject AParent, LPCSTR AName);
  ~TAbout_DialogDlg() override;

  void Ok(TMessage& Msg);

  static const TResponseTable<TAbout_DialogDlg> ResponseTable;
  const TResponseTableBase& GetResponseTable() const override { return ResponseTable; }
};
