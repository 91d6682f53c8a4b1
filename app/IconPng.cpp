// Build-time tool: writes the program icon as a PNG of SIZE x SIZE pixels
// (see windows/icon_sizes.h), for desktops that look for an icon file.
// Usage: icon_png OUTPUT.png SIZE
#include "windows/dib.h"
#include "windows/icon_sizes.h"
#include "windows/module_resources.h"
#include "windows/resources.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

constexpr WORD kProgramIcon = 601;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_png OUTPUT.png SIZE\n");
    return 64;
  }
  const int size = std::atoi(argv[2]);
  const RESOURCE* icon = FindModuleResource(ProgramResources, MAKEINTRESOURCE(kProgramIcon), RT_ICON);
  const auto pixels = icon ? ReadIconDib({icon->data, icon->size}) : std::nullopt;
  if (!pixels || size < 1) {
    std::fprintf(stderr, "icon_png: no usable icon %u\n", kProgramIcon);
    return 1;
  }
  QImage image(reinterpret_cast<const uchar*>(pixels->argb.data()), pixels->width, pixels->height,
               QImage::Format_ARGB32);
  return IconImageAtSize(image, size).save(argv[1], "PNG") ? 0 : 1;
}
