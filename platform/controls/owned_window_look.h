// Windows that a dialog of the library's look owns (message boxes, file
// dialogs, progress boxes, and the boxes these own in turn) take that look
// too: its palette and its plain style, whatever the desktop's theme. Under
// a dark theme they would otherwise turn dark beside a light-grey dialog.
#pragma once

class QWidget;

namespace ControlLook {

// Marks `dialog` as one of the library's look, so that the windows it owns
// follow it; from the first call on, every window is looked at as it is
// first shown.
void LeadOwnedWindows(QWidget* dialog);

}  // namespace ControlLook
