/*
 * Styles a dialog once its child widgets exist, since controls added later are not visited.
 */
#include "dialog_look.h"

#include "bitmap_button.h"
#include "control_look.h"
#include "owned_window_look.h"
#include "shade_control.h"

#include <QStyle>
#include <QWidget>

namespace ControlLook {

void ApplyToDialog(QWidget* dialog) {
  LeadOwnedWindows(dialog);
  dialog->setPalette(DialogPalette());
  dialog->setAutoFillBackground(true);
  for (QWidget* child : dialog->findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<BitmapButton*>(child)) {
      button->FitToPicture();
    } else if (auto* shade = qobject_cast<ShadeControl*>(child)) {
      shade->FitToLines();
    } else if (QStyle* style = ClassicStyle()) {
      // Set on each child because a widget's style, unlike its palette, is not passed down to its
      // children.
      child->setStyle(style);
    }
  }
}

}  // namespace ControlLook
