// The object of an edit control in its parent's dialog template: bound by
// control ID at set-up, its text then limited to the text length minus 1.
#pragma once

#include "framework/TStatic.h"

class TEdit;
using PTEdit = TEdit*;

class TEdit : public TStatic {
 public:
  TEdit(PTWindowsObject AParent, int AnId, int ATextLen);

  void SetupWindow() override;
};
