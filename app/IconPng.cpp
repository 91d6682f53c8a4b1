// Build-time tool: writes the program icon as a PNG, enlarged by a whole
// factor without blurring, for desktops that look for an icon file.
// Usage: icon_png OUTPUT.png FACTOR
#include "windows/dib.h"
#include "windows/module_resources.h"
#include "windows/resources.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>

constexpr WORD kProgramIcon = 601;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_png OUTPUT.png FACTOR\n");
    return 64;
  }
  const int factor = std::atoi(argv[2]);
  const RESOURCE* icon = FindModuleResource(ProgramResources, MAKEINTRESOURCE(kProgramIcon), RT_ICON);
  const auto pixels = icon ? ReadIconDib({icon->data, icon->size}) : std::nullopt;
  if (!pixels || factor < 1) {
    std::fprintf(stderr, "icon_png: no usable icon %u\n", kProgramIcon);
    return 1;
  }
  QImage image(reinterpret_cast<const uchar*>(pixels->argb.data()), pixels->width, pixels->height,
               QImage::Format_ARGB32);
  const QImage enlarged = image.scaled(pixels->width * factor, pixels->height * factor, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
  return enlarged.save(argv[1], "PNG") ? 0 : 1;
}
