// Icons: a module's RT_ICON resources and the system's icons, each loaded once
// and kept for the life of the program, so that loading again gives the same
// handle.
#include "windows/dib.h"
#include "windows/icon_handle.h"
#include "windows/resources.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace {

constexpr int kSystemIconSize = 32;

// An icon by its module and its number or upper-cased name.
using IconKey = std::tuple<HINSTANCE, WORD, std::string>;

// Handles point at the objects this map owns, so an entry must not be erased or replaced while its
// handle is in use.
std::map<IconKey, std::unique_ptr<HICON__>>& LoadedIcons() {
  static std::map<IconKey, std::unique_ptr<HICON__>> icons;
  return icons;
}

// A numbered icon has an empty name and a named one has number 0, which keeps the two kinds apart;
// "app" and "App" share one entry.
IconKey KeyOf(HINSTANCE hInstance, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return {hInstance, static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)), {}};
  return {hInstance, 0, QString::fromUtf8(name).toUpper().toStdString()};
}

QPixmap PixmapOfDib(const DibPixels& dib) {
  // Format_ARGB32 matches the DIB's pixels, with alpha in the top byte and not premultiplied, so
  // pixels cleared by the icon's mask come out transparent.
  QImage image(dib.width, dib.height, QImage::Format_ARGB32);
  for (int row = 0; row < dib.height; ++row)
    for (int column = 0; column < dib.width; ++column)
      image.setPixel(column, row, dib.argb[static_cast<std::size_t>(row) * dib.width + column]);
  return QPixmap::fromImage(image);
}

// A resource that ReadIconDib rejects gives a null pixmap, which LoadIcon reports as a null
// handle.
QPixmap ModuleIconPixmap(HINSTANCE hInstance, LPCSTR name) {
  const std::optional<DibPixels> dib = ReadIconDib(FindResource(hInstance, name, RT_ICON));
  return dib ? PixmapOfDib(*dib) : QPixmap();
}

// IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK.
QPixmap SystemIconPixmap(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return {};
  QStyle::StandardPixmap standard;
  switch (reinterpret_cast<std::uintptr_t>(name)) {
    case 32512: standard = QStyle::SP_DesktopIcon; break;
    case 32513: standard = QStyle::SP_MessageBoxCritical; break;
    case 32514: standard = QStyle::SP_MessageBoxQuestion; break;
    case 32515: standard = QStyle::SP_MessageBoxWarning; break;
    case 32516: standard = QStyle::SP_MessageBoxInformation; break;
    default: return {};
  }
  // The picture comes from the style in use at the first load; LoadIcon keeps it from then on.
  return QApplication::style()->standardIcon(standard).pixmap(kSystemIconSize, kSystemIconSize);
}

}  // namespace

HICON LoadIcon(HINSTANCE hInstance, LPCSTR name) {
  if (!name) return nullptr;
  // A new key gets an empty slot here. A failed load leaves it empty, so the next call tries
  // again.
  auto& slot = LoadedIcons()[KeyOf(hInstance, name)];
  if (!slot) {
    QPixmap pixmap = hInstance ? ModuleIconPixmap(hInstance, name) : SystemIconPixmap(name);
    if (pixmap.isNull()) return nullptr;
    slot = std::make_unique<HICON__>(HICON__{pixmap});
  }
  return slot.get();
}

QPixmap PixmapOfIcon(HICON icon) { return icon ? icon->pixmap : QPixmap(); }
