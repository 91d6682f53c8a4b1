// Icons as the windowing layer draws them.
#pragma once

#include "windows/windows.h"

#include <QPixmap>

struct HICON__ {
  QPixmap pixmap;  // at the icon's own size
};

// The picture of an icon; a null pixmap for 0.
QPixmap PixmapOfIcon(HICON icon);
