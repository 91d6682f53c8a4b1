#pragma once
// The flags a file system keeps on an inode beside its mode (chattr and
// lsattr show them): no dump, no access time, synchronous writes, append-only,
// immutable and their kin.

#include <optional>

#include "system/SysResult.h"

// The flags of the open file `fd`; nothing when the file system has none
// (or the descriptor is a handle that allows no ioctl).
[[nodiscard]] std::optional<unsigned> ReadInodeFlags(int fd);

// Sets the flags of the open file `fd` to `flags`.
SysResult WriteInodeFlags(int fd, unsigned flags);

// The flags that the file system sets by itself and that nobody chooses
// (extents, inline data, an index, encryption, verity): left out of any
// comparison between two files.
unsigned FileSystemOwnedFlags();

// True when the directory `directory_fd` (any descriptor of it) is
// append-only: names may be made there but never removed or replaced.
[[nodiscard]] bool DirectoryIsAppendOnly(int directory_fd);
