// The entries of one folder as the file system spells them: every name,
// whatever its bytes, with what a file dialog shows of it. Hidden entries
// (names that start with a dot) and "." and ".." are left out.
#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <vector>

struct FolderEntry {
  QByteArray name;  // the name's own bytes
  bool folder = false;  // a folder, or a link to one
  std::optional<qint64> size;  // none where the entry could not be looked at
  QDateTime modified;
};

struct FolderListing {
  std::vector<FolderEntry> entries;
  int error = 0;  // the system's error number when the folder could not be read
};

// Reads the folder through one descriptor of its own: the entries listed are
// those of the folder opened, even when the name is then given to another.
FolderListing ListFolder(const QByteArray& folder);
