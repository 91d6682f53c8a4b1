#pragma once
// Writing converted content over an existing file, for a target that must
// keep its inode (hard links, a symbolic link's target, a directory the user
// may not write, an identity a new file could not carry). The content is
// complete in `source_fd` before the target is touched.

#include <sys/types.h>

#include "system/Failure.h"

struct [[nodiscard]] InPlaceResult {
  Status written;              // the target holds the new content, flushed to the disk
  bool failed_part_way = false;  // the target is damaged: the content exists only in the source
};

// Makes sure first that the whole content fits: the room reserved in the
// target, or, where the file system cannot reserve or writes every change
// to a new place (copy-on-write, FUSE), as much free space as the content
// needs. Then copies the first `size` bytes of `source_fd` over the target
// from the start, cuts it to `size` and flushes it.
InPlaceResult WriteOverInPlace(int source_fd, int target_fd, off_t size);
