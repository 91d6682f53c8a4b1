/*
 * Lists a folder: ListFolder opens it once, and EntryOf looks up each name relative to that
 * descriptor. A failure midway sets the error but keeps the entries already read.
 */
#include "framework/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool IsListed(const char* name) { return name[0] != '.'; }

// A link is looked at through to what it leads to; a dangling one is listed
// as a file of unknown size.
FolderEntry EntryOf(int folder, const char* name) {
  FolderEntry entry;
  entry.name = QByteArray(name);
  struct stat status{};
  if (::fstatat(folder, name, &status, 0) != 0) return entry;
  entry.folder = S_ISDIR(status.st_mode);
  if (!entry.folder) entry.size = static_cast<qint64>(status.st_size);
  entry.modified = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
  return entry;
}

}  // namespace

FolderListing ListFolder(const QByteArray& folder) {
  FolderListing listing;
  const int descriptor = ::open(folder.isEmpty() ? "/" : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    listing.error = errno;
    return listing;
  }
  // On success the stream owns the descriptor, which closedir closes; on failure it is closed
  // here.
  DIR* dir = ::fdopendir(descriptor);
  if (dir == nullptr) {
    listing.error = errno;
    ::close(descriptor);
    return listing;
  }
  // readdir returns null both at the end and on failure, so errno is cleared before each call;
  // EntryOf may also have set it, as for a dangling link.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsListed(entry->d_name)) listing.entries.push_back(EntryOf(::dirfd(dir), entry->d_name));
    errno = 0;
  }
  if (errno != 0) listing.error = errno;
  ::closedir(dir);
  return listing;
}
