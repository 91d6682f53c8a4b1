// What the window manager is told about a dialog's frame: which buttons and
// which ways of changing the window it offers. Qt always asks for resize
// handles and, for a window that names no functions, offers them all; a
// dialog of a fixed size with (or without) a minimise box says exactly what
// its style allows.
#pragma once

#include "windows/windows.h"

class QWidget;

// The frame's functions and decorations, as the window manager's hints count them.
struct FrameHints {
  unsigned functions = 0;
  unsigned decorations = 0;
  bool operator==(const FrameHints&) const = default;
};

// The hints that a dialog of this style asks for.
FrameHints FrameHintsOf(DWORD style);
// Writes them on the native window of a top-level widget (X11 only; elsewhere
// nothing). Call when the native window exists and before it is mapped.
void ApplyFrameHints(QWidget* window, DWORD style);
