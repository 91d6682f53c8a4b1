// Counting and locating pixels of a kind in a grabbed picture.
#pragma once

#include <QImage>
#include <QRect>

#include <functional>

using PixelKind = std::function<bool(QRgb)>;

inline bool IsGreen(QRgb p) { return qGreen(p) >= 120 && qRed(p) < 80 && qBlue(p) < 80; }
inline bool IsRed(QRgb p) { return qRed(p) >= 150 && qGreen(p) < 80 && qBlue(p) < 80; }

inline int CountPixels(const QImage& image, const PixelKind& kind) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (kind(image.pixel(x, y))) ++count;
  return count;
}

// The smallest rectangle holding every pixel of the kind (empty when none).
inline QRect BoundsOf(const QImage& image, const PixelKind& kind) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (kind(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}
