#include "framework/PathBytes.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <optional>

namespace {

// The entry of `folder` that shows as `shown`, when exactly one does.
std::optional<QByteArray> EntryShownAs(const QByteArray& folder, const QString& shown) {
  DIR* dir = ::opendir(folder.isEmpty() ? "/" : folder.constData());
  if (dir == nullptr) return std::nullopt;
  std::optional<QByteArray> found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (QFile::decodeName(entry->d_name) == shown && ++matches == 1) found = QByteArray(entry->d_name);
  }
  ::closedir(dir);
  return matches == 1 ? found : std::nullopt;
}

QByteArray PartBytes(const QByteArray& folder, const QString& part) {
  std::optional<QByteArray> entry;
  if (part.contains(QChar::ReplacementCharacter)) entry = EntryShownAs(folder, part);
  return entry ? *entry : QFile::encodeName(part);
}

}  // namespace

// Latin-1 maps each byte to one character and back, so Qt's cleaning, which
// looks only at slashes and dots, keeps every other byte as it was.
QByteArray CleanPathBytes(const QByteArray& path) { return QDir::cleanPath(QString::fromLatin1(path)).toLatin1(); }

QByteArray FolderPartOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArray();
  return slash == 0 ? QByteArray("/") : path.left(slash);
}

bool IsFolderPath(const QByteArray& path) {
  struct stat status{};
  return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool ExistsAtPath(const QByteArray& path) {
  struct stat status{};
  return ::stat(path.constData(), &status) == 0;
}

QByteArray PathOfTypedName(const QByteArray& folder, const QString& typed) {
  const bool absolute = typed.startsWith(u'/');
  QByteArray path = absolute ? QByteArray() : folder;
  const QStringList parts = typed.split(u'/');
  for (qsizetype i = absolute ? 1 : 0; i < parts.size(); ++i) {
    const QByteArray parent = path;
    if (!path.endsWith('/')) path += '/';
    path += PartBytes(parent, parts[i]);
  }
  return path;
}

QString ShownPath(const QByteArray& path) { return QFile::decodeName(path); }
