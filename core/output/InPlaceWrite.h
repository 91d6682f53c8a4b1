#pragma once
// Writing converted content over an existing file, for a target that must
// keep its inode (hard links, a directory the user may not write, an identity
// a new file could not carry). The content is complete in `source_fd` before
// the target is touched.

#include <sys/types.h>

enum class InPlaceResult {
  Written,         // the target holds the new content, flushed to the disk
  TargetUntouched, // failed before a byte of the target changed (disk full)
  FailedPartWay,   // the target is damaged: the content exists only in the source
};

// Reserves the room the content needs in `target_fd` (so that a full disk
// fails first), copies the first `size` bytes of `source_fd` over it from the
// start, cuts it to `size` and flushes it.
InPlaceResult WriteOverInPlace(int source_fd, int target_fd, off_t size);
