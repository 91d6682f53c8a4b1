// What the window manager is told about a dialog's frame: which buttons and
// which ways of changing the window it offers. Qt always asks for resize
// handles and, for a window that names no functions, offers them all; a
// dialog of a fixed size with (or without) a minimise box says exactly what
// its style allows.
#pragma once

#include "windows/windows.h"

class QWidget;

// The bits of the window manager's frame hints (the Motif hints every X window
// manager reads).
namespace frame_hint {
// Which of the fields that follow the hints give.
constexpr unsigned kHintsFunctions = 1u << 0;
constexpr unsigned kHintsDecorations = 1u << 1;

constexpr unsigned kFunctionResize = 1u << 1;
constexpr unsigned kFunctionMove = 1u << 2;
constexpr unsigned kFunctionMinimize = 1u << 3;
constexpr unsigned kFunctionMaximize = 1u << 4;
constexpr unsigned kFunctionClose = 1u << 5;

constexpr unsigned kDecorBorder = 1u << 1;
constexpr unsigned kDecorResizeHandle = 1u << 2;
constexpr unsigned kDecorTitle = 1u << 3;
constexpr unsigned kDecorMenu = 1u << 4;
constexpr unsigned kDecorMinimize = 1u << 5;
constexpr unsigned kDecorMaximize = 1u << 6;
}  // namespace frame_hint

// The frame's functions and decorations, as the window manager's hints count them.
struct FrameHints {
  unsigned functions = 0;
  unsigned decorations = 0;
};

// The hints that a dialog of this style asks for.
FrameHints FrameHintsOf(DWORD style);
// Writes them on the native window of a top-level widget (X11 only; elsewhere
// nothing). Call when the native window exists and before it is mapped.
void ApplyFrameHints(QWidget* window, DWORD style);
