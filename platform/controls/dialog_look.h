// The control library's look given to a whole dialog: its palette, its
// bitmap buttons and shades fitted to their pictures and lines, and the plain
// style on the standard controls the windowing system draws.
#pragma once

class QWidget;

namespace ControlLook {

// Gives a dialog window and its controls the library's look, and the
// windows it owns too (owned_window_look.h).
void ApplyToDialog(QWidget* dialog);

}  // namespace ControlLook
