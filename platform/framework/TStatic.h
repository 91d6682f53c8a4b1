// The object of a control that exists in its parent's dialog template,
// bound to it by control ID when the parent's window is set up.
#pragma once

#include "framework/TWindowsObject.h"

class TStatic;
using PTStatic = TStatic*;

class TStatic : public TWindowsObject {
 public:
  // ATextLen: the room for the control's text, its terminating NUL included.
  TStatic(PTWindowsObject AParent, int AnId, int ATextLen);

  int GetId() const override { return Id; }
  int TextLen() const { return TextLength; }

  // Copies at most MaxChars - 1 characters of the text and a NUL; returns
  // the number of characters copied.
  int GetText(LPSTR ATextString, int MaxChars);
  // Replaces the whole text.
  void SetText(LPCSTR ATextString);

 private:
  int Id;
  int TextLength;
};
