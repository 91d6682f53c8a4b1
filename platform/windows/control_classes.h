// How a window class of a control library makes the widget of a control that
// a dialog template names by class ("BorBtn", ...). Push-button widgets derive
// from QAbstractButton: the dialog manager turns their clicks into WM_COMMAND
// with BN_CLICKED and lets Enter press them when they have the focus.
#pragma once

#include "windows.h"

class QWidget;

struct CONTROL_CREATE {
  HINSTANCE hInstance;  // module whose resources the dialog came from
  HWND hwndDialog;
  int id;
  DWORD style;
  const char* text;
  int width, height;    // pixels
};

using CONTROLWIDGETPROC = QWidget* (*)(const CONTROL_CREATE& create, QWidget* parent);

// Registers the widget maker of a class name (letter case ignored); the class
// itself is registered with RegisterClass. FALSE when the name has one already.
BOOL RegisterControlWidget(LPCSTR className, CONTROLWIDGETPROC makeWidget);

// The Qt widget of a window, for libraries that draw windows (0: none).
QWidget* WidgetOfWindow(HWND hwnd);
// The window that a widget belongs to: the widget's own, or that of the nearest
// ancestor within the same top-level widget (0: none, or a widget of a window
// that is not ours, like a message box).
HWND WindowFromWidget(const QWidget* widget);
