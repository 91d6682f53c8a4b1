#pragma once
// The flags a file system keeps on an inode beside its mode (chattr and
// lsattr show them): no dump, no access time, synchronous writes, append-only,
// immutable and their kin.

#include "system/Failure.h"

// The flags of the open file `fd`, or why there are none (ENOTTY, EINVAL or
// EOPNOTSUPP: the file system has none, or the descriptor is a handle that
// allows no ioctl).
Result<unsigned> ReadInodeFlags(int fd);

// Sets the flags of the open file `fd` to `flags`.
Status WriteInodeFlags(int fd, unsigned flags);

// The flags that the file system sets by itself and that nobody chooses
// (extents, inline data, an index, encryption, verity): left out of any
// comparison between two files.
unsigned FileSystemOwnedFlags();

// True when the directory `directory_fd` (any descriptor of it) is
// append-only: names may be made there but never removed or replaced.
[[nodiscard]] bool DirectoryIsAppendOnly(int directory_fd);
