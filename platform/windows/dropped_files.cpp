#include "windows/dropped_files.h"

#include "windows/control_classes.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstring>

bool OffersFiles(const QMimeData* data) { return data != nullptr && data->hasUrls(); }

std::optional<QString> FirstDroppedFile(const QMimeData* data) {
  if (!OffersFiles(data)) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.isEmpty() || !urls.front().isLocalFile()) return std::nullopt;
  const QString path = urls.front().toLocalFile();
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
