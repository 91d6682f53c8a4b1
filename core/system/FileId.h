#pragma once
// Which file this is on this machine: its device and inode number, the one
// thing two names, two descriptors or two looks at a file compare to learn
// whether they are the same file.

#include <sys/stat.h>
#include <sys/types.h>

#include <compare>

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;

  static FileId Of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

  bool operator==(const FileId&) const = default;
  auto operator<=>(const FileId&) const = default;  // ordered, for maps
};

// Whether two looks at files saw the same file.
inline bool SameFile(const struct stat& a, const struct stat& b) { return FileId::Of(a) == FileId::Of(b); }
