#pragma once
// Many files flushed to the disk together: one syncfs(2) for each file
// system that holds any of them, instead of an fsync(2) for each file, each of
// which waits for a journal commit and the disk's own cache of its own.

#include <sys/types.h>

#include <vector>

#include "system/FdIo.h"

class FileSystemFlush {
 public:
  // Remembers the file system that holds the open file `fd` (through a
  // descriptor of its own, so `fd` may be closed before Flush).
  [[nodiscard]] Status Add(int fd);
  // Flushes every file system added: their files' data and metadata, names
  // included, are on the disk when it succeeds.
  [[nodiscard]] Status Flush() const;
  bool empty() const { return file_systems_.empty(); }

 private:
  struct FileSystem {
    dev_t device;
    UniqueFd fd;
  };
  std::vector<FileSystem> file_systems_;
};

// After a Flush that covered it: whether writing the file `fd` back to the
// disk failed since it was opened. The file's pages are clean by then, so
// this waits for nothing and writes nothing; it only asks for the error the
// kernel kept for this file (which a flush of the whole file system reports
// only for the file system).
[[nodiscard]] Status WrittenBackWithoutError(int fd);
