#pragma once
// Writing converted content over an existing file, for a target that must
// keep its inode (hard links, a symbolic link's target, a directory the user
// may not write, an identity a new file could not carry). The content is
// complete in `source_fd` before the target is touched.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>

#include "system/Failure.h"

// Looks at the target the writing is about to change, on the way: just
// before the room is reserved (the target as found then), and as the last
// step before the first byte changes (the target as the reservation left
// it, its modification time put back where this user may set it). A
// failure stops the writing; Reason::kChanged, kReplaced or kGone say that
// another program has the target now, which is then left as that program
// left it.
struct InPlaceLooks {
  std::function<Status(const struct stat& before_room)> before_room;
  std::function<Status(const struct stat& after_room)> before_first_byte;
};

// Whether a failure says that another program has the target now (kChanged,
// kReplaced, kGone).
bool TakenByAnother(const Failure& failure);

// The writing in two steps, so that the caller knows from which one a
// failure came. First: makes sure that the whole content (`size` bytes)
// fits (see SpaceReservation.h), between the two `looks`; on failure the
// target keeps its content, size, blocks and times.
[[nodiscard]] Status MakeRoomInPlace(int target_fd, off_t size, const InPlaceLooks& looks);
// Then: copies the first `size` bytes of `source_fd` over the target from
// the start, cuts it to `size` and flushes it. A failure here leaves the
// target damaged: the content exists only in the source.
[[nodiscard]] Status CopyOverInPlace(int source_fd, int target_fd, off_t size);
