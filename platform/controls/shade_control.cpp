/*
 * Draws separator lines and group frames from one-pixel fills in the look's shadow and highlight
 * colours. The type given at construction steers both FitToLines, which thickens a separator that
 * is too thin, and paintEvent, which chooses the drawing method. The widget lets mouse events
 * through to what lies beneath and takes no focus.
 */
#include "shade_control.h"

#include "control_look.h"

#include <QPainter>

namespace {

constexpr int DipThickness = 2;

}  // namespace

ShadeControl::ShadeControl(int type, QWidget* parent) : QWidget(parent), type_(type) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void ShadeControl::FitToLines() {
  QRect fitted = geometry();
  if (type_ == static_cast<int>(ShadeType::HorizontalDip) && fitted.height() < DipThickness) {
    // With top 10 and height 1 the new top is 10 + 0 - 1 = 9, and the control then covers rows 9
    // and 10. setTop keeps the bottom edge and so changes the height, which is why setHeight comes
    // after it.
    fitted.setTop(fitted.top() + fitted.height() / 2 - DipThickness / 2);
    fitted.setHeight(DipThickness);
  } else if (type_ == static_cast<int>(ShadeType::VerticalDip) && fitted.width() < DipThickness) {
    fitted.setLeft(fitted.left() + fitted.width() / 2 - DipThickness / 2);
    fitted.setWidth(DipThickness);
  }
  setGeometry(fitted);
}

void ShadeControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  switch (static_cast<ShadeType>(type_)) {
    case ShadeType::HorizontalDip:
      DrawHorizontalDip(painter);
      break;
    case ShadeType::VerticalDip:
      DrawVerticalDip(painter);
      break;
    case ShadeType::GroupBox:
    case ShadeType::RaisedGroup:
      DrawGroupRectangle(painter);
      break;
  }
}

void ShadeControl::DrawHorizontalDip(QPainter& painter) const {
  // A height of 10 puts the two lines at rows 4 and 5; at height 0 the clamp keeps the start from
  // going negative.
  const int top = std::max(0, (height() - DipThickness) / 2);
  painter.fillRect(0, top, width(), 1, ControlLook::Shadow());
  painter.fillRect(0, top + 1, width(), 1, ControlLook::Highlight());
}

void ShadeControl::DrawVerticalDip(QPainter& painter) const {
  const int left = std::max(0, (width() - DipThickness) / 2);
  painter.fillRect(left, 0, 1, height(), ControlLook::Shadow());
  painter.fillRect(left + 1, 0, 1, height(), ControlLook::Highlight());
}

void ShadeControl::DrawGroupRectangle(QPainter& painter) const {
  // A recessed (type 0) or raised (type 1) frame of 1-pixel lines.
  const bool raised = type_ == static_cast<int>(ShadeType::RaisedGroup);
  const QColor topLeft = raised ? ControlLook::Highlight() : ControlLook::Shadow();
  const QColor bottomRight = raised ? ControlLook::Shadow() : ControlLook::Highlight();
  const QRect r = rect();
  painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
  painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
  // The bottom and right lines come last, so the bottom-left and top-right corner pixels take
  // their colour.
  painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
  painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}
