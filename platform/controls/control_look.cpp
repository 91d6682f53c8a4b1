/*
 * Supplies the fixed colours, and the palette and shared style built for dialogs.
 */
#include "control_look.h"

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace ControlLook {

QColor Face() { return QColor(0xC0, 0xC0, 0xC0); }
QColor Highlight() { return QColor(0xFF, 0xFF, 0xFF); }
QColor Shadow() { return QColor(0x80, 0x80, 0x80); }
QColor Frame() { return QColor(0x00, 0x00, 0x00); }
QColor CheckGreen() { return QColor(0x00, 0xA0, 0x00); }
QColor CrossRed() { return QColor(0xE0, 0x00, 0x00); }

QPalette DialogPalette() {
  QPalette palette(Frame(), Face(), Highlight(), Shadow(), QColor(0xA0, 0xA0, 0xA0), Frame(), Highlight());
  palette.setColor(QPalette::Midlight, QColor(0xDF, 0xDF, 0xDF));
  palette.setColor(QPalette::Shadow, Frame());
  palette.setColor(QPalette::Base, Highlight());
  palette.setColor(QPalette::AlternateBase, Face());
  // The palette's Highlight is the selection colour, unlike Highlight() here, which is the lit
  // edge; likewise QPalette::Shadow is black while Shadow() is the palette's Dark.
  palette.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x80));
  palette.setColor(QPalette::HighlightedText, Highlight());
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, Shadow());
  }
  return palette;
}

QStyle* ClassicStyle() {
  static QPointer<QStyle> style;
  // The QPointer turns null when the application object deletes the style, so a later call makes a
  // new one. Callers must handle null, returned when the style cannot be created.
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(qApp);
  }
  return style;
}

}  // namespace ControlLook
