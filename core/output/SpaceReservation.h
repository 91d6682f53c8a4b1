#pragma once
// Room for new content written over an existing file from its start, made
// sure of before the file's first byte changes, so that a full disk stops a
// conversion before the output is touched rather than half-way through it.
// How depends on where the file system puts an overwrite:
// - in place (ext4, XFS, tmpfs): the room is reserved in the file itself
//   (fallocate, keeping its size), and the writing then uses those blocks;
// - in new blocks (copy-on-write: btrfs, ZFS, bcachefs, NILFS): reserved
//   blocks inside the file would not be the ones written, and the file
//   system's free-space figures promise nothing for data; the room for all
//   of the content is taken as blocks past the file's end, which the caller
//   gives back just before writing;
// - not at all (ext2, FUSE, which pass no reservation on or say nothing of
//   where it goes): the room an ordinary writer may use (not the part kept
//   back for root) must hold all of the content.
// Blocks taken past the end stay until the file is cut to its old size
// (see RestoreOnFailure.h), even after a reservation that failed part-way.

#include <sys/types.h>

#include "system/Failure.h"

struct SpaceReservation {
  Status result;              // ENOSPC when the room is not there, or the system's reason
  bool give_back_before = false;  // the blocks taken past the end must go before the writing starts
};

// For `size` bytes over the open file `target_fd`, whose size is `old_size`.
[[nodiscard]] SpaceReservation ReserveRoomFor(int target_fd, off_t size, off_t old_size);
