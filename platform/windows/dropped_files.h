// Files dragged onto a window from a file manager: what a drop offers as a
// local path. Only local files are taken ("file:" URIs, percent-decoded to
// the name's own bytes, whatever their encoding); of several, the first.
#pragma once

#include "windows/windows.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class QMimeData;

struct HDROP__ {
  std::vector<QByteArray> paths;  // in the file system's encoding
};

// True when the drop offers files (a URI list), whether or not they are local.
[[nodiscard]] bool OffersFiles(const QMimeData* data);
// The local path of the first file the drop offers, as the file system spells
// it, or nothing when it offers no file or its first is not a local one.
[[nodiscard]] std::optional<QByteArray> FirstDroppedFile(const QMimeData* data);
