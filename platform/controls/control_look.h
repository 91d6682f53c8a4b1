// The control library's look: a calm light-grey dialog with raised and dipped
// edges drawn as solid 1-pixel lines, no gradients, so it stays crisp at any
// scale. One place holds the colours; the widgets and the dialog styling
// (dialog_look.h) use it. Uses nothing else of the library.
#pragma once

#include <QColor>
#include <QPalette>

class QStyle;

namespace ControlLook {

QColor Face();       // dialog background and button faces
QColor Highlight();  // lit edges
QColor Shadow();     // shaded edges and dip lines
QColor Frame();      // button frames and focus rectangles
QColor CheckGreen(); // the OK face's mark
QColor CrossRed();   // the Cancel face's mark

// The palette of a dialog and everything in it.
QPalette DialogPalette();

// A shared plain style (flat bevels, no gradients) for the standard controls
// of a dialog: the static texts, edit fields and push buttons that the
// windowing system draws. Owned by the application object.
QStyle* ClassicStyle();

}  // namespace ControlLook
