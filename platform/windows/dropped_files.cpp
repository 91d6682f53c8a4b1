#include "windows/dropped_files.h"

#include "windows/control_classes.h"

#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstring>

bool OffersFiles(const QMimeData* data) { return data != nullptr && data->hasUrls(); }

namespace {

// The first URI of a URI list (lines ending in CR LF; "#" starts a comment).
QByteArray FirstUriOf(const QByteArray& list) {
  for (const QByteArray& line : list.split('\n')) {
    const QByteArray uri = line.trimmed();
    if (!uri.isEmpty() && !uri.startsWith('#')) return uri;
  }
  return {};
}

}  // namespace

// The path is taken from the list's own bytes: a URL made of text would turn
// a name's bytes that are not UTF-8 into replacement marks, another name.
std::optional<QByteArray> FirstDroppedFile(const QMimeData* data) {
  if (!OffersFiles(data)) return std::nullopt;
  const QByteArray uri = FirstUriOf(data->data(QStringLiteral("text/uri-list")));
  const QUrl url = QUrl::fromEncoded(uri);
  if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) return std::nullopt;
  const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (path.isEmpty()) return std::nullopt;
  return path;
}

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (QWidget* widget = WidgetOfWindow(hwnd)) widget->setAcceptDrops(accept != FALSE);
}

UINT DragQueryFile(HDROP hDrop, UINT index, LPSTR buffer, UINT size) {
  if (hDrop == nullptr) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(hDrop->paths.size());
  if (index >= hDrop->paths.size() || buffer == nullptr) return 0;
  const QByteArray& path = hDrop->paths[index];
  if (static_cast<UINT>(path.size()) >= size) return 0;
  std::memcpy(buffer, path.constData(), static_cast<std::size_t>(path.size()));
  buffer[path.size()] = '\0';
  return static_cast<UINT>(path.size());
}
