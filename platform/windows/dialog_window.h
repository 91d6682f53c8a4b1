// The top-level window of a dialog, made from its template: frame and buttons
// as the style says, caption, class icon, font and size in dialog units,
// placed relative to the owner's client area (the screen without an owner).
#pragma once

#include "windows/dialog_template.h"
#include "windows/dialog_units.h"

class DialogWidget;

struct DialogWindowRequest {
  const DialogTemplate* dialog;
  const WNDCLASS* windowClass;
  QWidget* owner;  // the owner's widget, or nullptr
  bool modal;
};

DialogWidget* MakeDialogWidget(const DialogWindowRequest& request, const DialogBaseUnits& units);
