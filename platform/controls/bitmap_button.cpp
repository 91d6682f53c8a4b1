#include "bitmap_button.h"

#include "control_look.h"

#include "windows/windows.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

BitmapButton::BitmapButton(int id, const QImage& picture, const QString& text, QWidget* parent)
    : QAbstractButton(parent), id_(id), picture_(picture) {
  setText(text);
  setFocusPolicy(Qt::StrongFocus);
  // A screen reader says the word on the face. The library's own OK and
  // Cancel faces do not show the window text; other faces of its own do, and
  // the program names a button that shows its picture.
  if (!HasPicture() && (id_ == IDOK || id_ == IDCANCEL)) setAccessibleName(OwnFaceWord());
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QString BitmapButton::OwnFaceWord() const {
  if (id_ == IDOK) return QStringLiteral("OK");
  if (id_ == IDCANCEL) return QStringLiteral("Cancel");
  return text();
}

ButtonFace BitmapButton::NormalFace() const {
  if (HasPicture()) return FaceFromPicture(picture_);
  const FaceMark mark = id_ == IDOK ? FaceMark::Check : id_ == IDCANCEL ? FaceMark::Cross : FaceMark::None;
  return DrawOwnFace(size(), mark, OwnFaceWord(), font());
}

ButtonFace BitmapButton::CurrentFace() const {
  ButtonFace face = NormalFace();
  if (isDown()) face = PressedFace(face);
  if (hasFocus()) face = FocusedFace(face);
  return face;
}

int BitmapButton::PictureScale() const {
  if (!HasPicture()) return 1;
  const int across = width() / picture_.width();
  const int down = height() / picture_.height();
  return std::max(1, std::min(across, down));
}

void BitmapButton::FitToPicture() {
  if (!HasPicture()) return;
  const double across = double(width()) / picture_.width();
  const double down = double(height()) / picture_.height();
  const int scale = std::max(1, static_cast<int>(std::lround(std::min(across, down))));
  QRect fitted(QPoint(0, 0), picture_.size() * scale);
  fitted.moveCenter(geometry().center());
  setGeometry(fitted);
}

QSize BitmapButton::sizeHint() const { return HasPicture() ? picture_.size() : NaturalFaceSize; }

// Drawn pixel for pixel of the screen (at any scale of the desktop's), centred
// on whole screen pixels.
void BitmapButton::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  QImage shown = FaceInScreenPixels(CurrentFace().image, PictureScale() * ratio);
  shown.setDevicePixelRatio(ratio);
  const QSize area = (QSizeF(size()) * ratio).toSize();
  const QPointF corner((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2);

  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.fillRect(rect(), ControlLook::Face());
  painter.drawImage(corner / ratio, shown);
}

void BitmapButton::keyPressEvent(QKeyEvent* event) {
  // Enter presses a focused push button at once, as the dialog keyboard
  // interface wants, whoever sees the key first.
  if (!event->isAutoRepeat() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}
