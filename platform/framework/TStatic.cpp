/*
 * Passes text straight to and from the bound control; HWindow is null until the parent's
 * SetupWindow has bound it.
 */
#include "framework/TStatic.h"

TStatic::TStatic(PTWindowsObject AParent, int AnId, int ATextLen)
    : TWindowsObject(AParent), Id(AnId), TextLength(ATextLen) {}

int TStatic::GetText(LPSTR ATextString, int MaxChars) { return GetWindowText(HWindow, ATextString, MaxChars); }

void TStatic::SetText(LPCSTR ATextString) { SetWindowText(HWindow, ATextString); }
