// The sizes at which desktops show a program's icon (task bars, title bars,
// menus, launchers), and the icon drawn at each from its one image. A whole
// multiple of the image's size is enlarged pixel for pixel, so it stays as
// sharp as drawn; any other size is made smoothly from the nearest whole
// enlargement above it (16, 24 and 48 from a 32-pixel image).
#pragma once

#include <QImage>

#include <array>

inline constexpr std::array<int, 7> kDesktopIconSizes{16, 24, 32, 48, 64, 128, 256};

inline QImage IconImageAtSize(const QImage& image, int size) {
  if (image.isNull() || image.width() <= 0 || size <= 0) return {};
  const int factor = (size + image.width() - 1) / image.width();
  const QImage enlarged =
      image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (enlarged.width() == size) return enlarged;
  return enlarged.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
