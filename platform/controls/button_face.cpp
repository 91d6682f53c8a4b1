/*
 * Makes the images that a bitmap push button shows. A face is either drawn from a mark and a label
 * or converted from a given picture; both routes give an ARGB image and a label rectangle in its
 * pixels. The pressed and focused looks are derived from such a face as new values, leaving the
 * input as it was, and a last step scales an image to screen pixels. Given pictures are measured
 * from the dark frame found near their borders, so the insets of edges, content and label count
 * from that frame.
 */
#include "button_face.h"

#include "control_look.h"
#include "face_marks.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

constexpr int FrameWidth = 1;
// Three pixels from the frame's outer side to the content: 1 of frame and 2 of bevel. It also
// limits how deep the frame search looks from each side.
constexpr int EdgeInset = FrameWidth + FaceBevelWidth;
constexpr int SmallestLabelPixels = 6;

void DrawRaisedButton(QPainter& painter, QRect frame) {
  painter.fillRect(frame, ControlLook::Face());
  painter.setPen(ControlLook::Frame());
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height, so
  // it is shrunk to keep the right and bottom lines inside.
  painter.drawRect(frame.adjusted(0, 0, -1, -1));
  for (int i = 1; i <= FaceBevelWidth; ++i) {
    const int left = frame.left() + i, top = frame.top() + i;
    const int right = frame.right() - i, bottom = frame.bottom() - i;
    painter.setPen(ControlLook::Highlight());
    // The lit lines stop one pixel short, leaving the top-right and bottom-left corners to the
    // shadow.
    painter.drawLine(left, top, right - 1, top);
    painter.drawLine(left, top, left, bottom - 1);
    painter.setPen(ControlLook::Shadow());
    painter.drawLine(left, bottom, right, bottom);
    painter.drawLine(right, top, right, bottom);
  }
}

// The label's font: `font` in bold, enlarged with the face, or smaller until `width` holds it.
QFont FittingFont(const QString& label, const QFont& font, int scale, int width) {
  QFont fitted = font;
  fitted.setStyleStrategy(QFont::NoAntialias);
  fitted.setBold(true);
  // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() returns
  // -1.
  int pixels = QFontInfo(font).pixelSize() * scale;
  fitted.setPixelSize(pixels);
  // Shrinking ends at 6 pixels even if the label is still too wide, so the result may exceed
  // `width`.
  while (pixels > SmallestLabelPixels && QFontMetrics(fitted).boundingRect(label).width() > width) {
    fitted.setPixelSize(--pixels);
  }
  return fitted;
}

// The colour seen most often on the outer ring of `area`: the face's colour
// around its content.
QRgb CommonRingColour(const QImage& image, QRect area) {
  // `area` must be non-empty and inside the image. On a tie the hash's order decides.
  QHash<QRgb, int> counts;
  for (int x = area.left(); x <= area.right(); ++x) {
    ++counts[image.pixel(x, area.top())];
    ++counts[image.pixel(x, area.bottom())];
  }
  for (int y = area.top(); y <= area.bottom(); ++y) {
    ++counts[image.pixel(area.left(), y)];
    ++counts[image.pixel(area.right(), y)];
  }
  QRgb best = ControlLook::Face().rgb();
  int bestCount = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > bestCount) {
      best = it.key();
      bestCount = it.value();
    }
  }
  return best;
}

bool IsDark(QRgb pixel) { return qAlpha(pixel) > 127 && qGray(pixel) < 64; }

// The first dark pixel met from `from` stepping by `step`, within the edge
// margin; -1 when there is none.
int FirstDark(const QImage& picture, QPoint from, QPoint step) {
  // Tests at most three pixels, so a frame behind a margin wider than two is not found.
  QPoint at = from;
  for (int i = 0; i < EdgeInset && picture.rect().contains(at); ++i, at += step) {
    if (IsDark(picture.pixel(at))) return step.x() != 0 ? at.x() : at.y();
  }
  return -1;
}

}  // namespace

ButtonFace DrawOwnFace(QSize size, FaceMark mark, const QString& label, const QFont& font) {
  ButtonFace face;
  face.image = QImage(size, QImage::Format_ARGB32);
  face.image.fill(ControlLook::Face());
  QPainter painter(&face.image);
  DrawRaisedButton(painter, face.image.rect());

  const QRect inside = face.image.rect().adjusted(EdgeInset, EdgeInset, -EdgeInset, -EdgeInset);
  // The scale steps up two pixels early: height 76 gives 78 / 39 = 2, while 75 still gives 1.
  const int scale = std::max(1, (size.height() + 2) / NaturalFaceSize.height());
  const QImage markImage = MarkImage(mark, scale);
  const int gap = markImage.isNull() ? 0 : 2 * scale;
  const int padding = 2 * scale;
  const QFont labelFont = FittingFont(label, font, scale, inside.width() - 2 * padding - markImage.width() - gap);
  const QFontMetrics metrics(labelFont);
  // The label's ink across, its line height down, so the mark and the label
  // centre as they look.
  const QRect ink = metrics.boundingRect(label);
  const QSize labelSize(ink.width(), metrics.height());

  const int contentWidth = markImage.width() + gap + labelSize.width();
  const int left = inside.left() + (inside.width() - contentWidth) / 2;
  if (!markImage.isNull()) {
    painter.drawImage(left, inside.top() + (inside.height() - markImage.height()) / 2, markImage);
  }
  const QRect labelRect(QPoint(left + markImage.width() + gap, inside.top() + (inside.height() - labelSize.height()) / 2),
                        labelSize);
  painter.setFont(labelFont);
  painter.setPen(ControlLook::Frame());
  // drawText takes the start of the baseline, so the ink's left offset is subtracted and the
  // ascent added to bring the ink into labelRect.
  painter.drawText(QPoint(labelRect.left() - ink.left(), labelRect.top() + metrics.ascent()), label);
  face.labelArea = labelRect.adjusted(-2, -1, 2, 1).intersected(inside);
  return face;
}

ButtonFace FaceFromPicture(const QImage& picture) {
  ButtonFace face;
  // FocusedFace relies on this format: in an indexed image setPixel would take a colour index, not
  // a QRgb.
  face.image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRect frame = FindFaceFrame(face.image);
  // One pixel further in than the content, so focus dots here stay off the ring whose colour
  // PressedFace samples.
  face.labelArea = frame.adjusted(EdgeInset + 1, EdgeInset + 1, -(EdgeInset + 1), -(EdgeInset + 1));
  return face;
}

ButtonFace PressedFace(const ButtonFace& face) {
  const QRect frame = FindFaceFrame(face.image);
  const QRect inside = frame.adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
  const QRect content = frame.adjusted(EdgeInset, EdgeInset, -EdgeInset, -EdgeInset);
  ButtonFace pressed;
  pressed.image = face.image.copy();
  pressed.labelArea = face.labelArea.translated(PressedShift, PressedShift).intersected(inside);
  if (content.isEmpty()) return pressed;

  QPainter painter(&pressed.image);
  painter.fillRect(inside, QColor::fromRgba(CommonRingColour(face.image, content)));
  painter.setClipRect(inside);
  // In a 64-pixel-wide face the content spans columns 3 to 60 and lands on 5 to 62, the last
  // column inside the frame. It fits because PressedShift equals FaceBevelWidth; with a larger
  // shift the clip would keep it off the frame.
  painter.drawImage(content.topLeft() + QPoint(PressedShift, PressedShift), face.image, content);
  painter.setClipping(false);
  painter.setPen(ControlLook::Shadow());
  painter.drawLine(inside.topLeft(), inside.topRight());
  painter.drawLine(inside.topLeft(), inside.bottomLeft());
  return pressed;
}

ButtonFace FocusedFace(const ButtonFace& face) {
  ButtonFace focused = face;
  const QRect area = face.labelArea;
  const QRgb dot = ControlLook::Frame().rgb();
  auto dotAt = [&](int x, int y) {
    // Testing x + y, rather than counting along a side, keeps the dots alternating around the
    // corners and makes the second visit to a corner harmless.
    if ((x + y) % 2 == 0) focused.image.setPixel(x, y, dot);
  };
  for (int x = area.left(); x <= area.right(); ++x) {
    dotAt(x, area.top());
    dotAt(x, area.bottom());
  }
  for (int y = area.top(); y <= area.bottom(); ++y) {
    dotAt(area.left(), y);
    dotAt(area.right(), y);
  }
  return focused;
}

QRect FindFaceFrame(const QImage& picture) {
  const QRect all = picture.rect();
  if (all.width() <= 2 * EdgeInset || all.height() <= 2 * EdgeInset) return all;
  const int middleX = all.width() / 2, middleY = all.height() / 2;
  const int left = FirstDark(picture, {0, middleY}, {1, 0});
  const int right = FirstDark(picture, {all.right(), middleY}, {-1, 0});
  const int top = FirstDark(picture, {middleX, 0}, {0, 1});
  const int bottom = FirstDark(picture, {middleX, all.bottom()}, {0, -1});
  // One side without a dark pixel discards the other three, so a partial frame is never used.
  if (left < 0 || right < 0 || top < 0 || bottom < 0) return all;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage FaceInScreenPixels(const QImage& face, qreal screenPixels) {
  // The small tolerance keeps a scale such as 2.0000001 at 2 instead of rounding it up to 3.
  const int whole = std::max(1, static_cast<int>(std::ceil(screenPixels - 1e-6)));
  QImage enlarged = whole == 1 ? face : face.scaled(face.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (std::abs(screenPixels - whole) < 1e-6) return enlarged;
  // At 1.5, a 64 x 39 face is first enlarged to 128 x 78, then reduced to 96 x 59 (58.5 rounded).
  return enlarged.scaled((QSizeF(face.size()) * screenPixels).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
