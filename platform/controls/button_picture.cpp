/*
 * Finds a control's bitmap resource, decodes it and copies it into a QImage. A failure at each
 * step gives a null image, on which BitmapButton draws its own face.
 */
#include "button_picture.h"

#include "windows/dib.h"
#include "windows/resources.h"

#include <cstring>

namespace {

QImage ImageOfPixels(const DibPixels& pixels) {
  QImage image(pixels.width, pixels.height, QImage::Format_ARGB32);
  const auto rowBytes = static_cast<std::size_t>(pixels.width) * sizeof(std::uint32_t);
  for (int y = 0; y < pixels.height; ++y) {
    // scanLine gives the row's start in the image's own layout.
    std::memcpy(image.scanLine(y), pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width, rowBytes);
  }
  return image;
}

}  // namespace

QImage LoadButtonPicture(HINSTANCE hInstance, int id) {
  const int number = ButtonPictureBase + id;
  // Resource numbers are 16 bits wide, so 64535 is the highest usable id.
  if (id < 0 || number > 0xFFFF) return {};
  const auto bytes = FindResource(hInstance, MAKEINTRESOURCE(static_cast<WORD>(number)), RT_BITMAP);
  if (bytes.empty()) return {};
  const auto pixels = ReadBitmapDib(bytes);
  // The copy trusts width and height, so the pixel count must match them exactly.
  if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
      pixels->argb.size() != static_cast<std::size_t>(pixels->width) * pixels->height) {
    return {};
  }
  return ImageOfPixels(*pixels);
}
