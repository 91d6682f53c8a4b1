/*
 * Adds a typing limit to the static control's set-up: a length of 20 allows 19 characters, and 0
 * or less sends no limit.
 */
#include "framework/TEdit.h"

TEdit::TEdit(PTWindowsObject AParent, int AnId, int ATextLen) : TStatic(AParent, AnId, ATextLen) {}

void TEdit::SetupWindow() {
  TStatic::SetupWindow();
  if (TextLen() > 0) SendMessage(HWindow, EM_LIMITTEXT, static_cast<WPARAM>(TextLen() - 1), 0);
}
