#pragma once
// Writing converted content over an existing file, for a target that must
// keep its inode (hard links, a symbolic link's target, a directory the user
// may not write, an identity a new file could not carry). The content is
// complete in `source_fd` before the target is touched.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>

#include "system/Failure.h"

struct [[nodiscard]] InPlaceResult {
  Status written;              // the target holds the new content, flushed to the disk
  bool failed_part_way = false;  // the target is damaged: the content exists only in the source
};

// The last step before the target's first byte changes, given the target as
// the room's reservation left it (its modification time put back where this
// user may). A failure stops the writing; Reason::kChanged, kReplaced or
// kGone say that another program has the target now, which is then left as
// that program left it.
using BeforeFirstByte = std::function<Status(const struct stat& after_room)>;

// Whether a failure says that another program has the target now (kChanged,
// kReplaced, kGone).
bool TakenByAnother(const Failure& failure);

// Makes sure first that the whole content fits (see SpaceReservation.h);
// should it not, the target keeps its size, blocks and times. Then runs
// `before_first_byte` (a failure there also leaves the target as it was),
// copies the first `size` bytes of `source_fd` over the target from the
// start, cuts it to `size` and flushes it.
InPlaceResult WriteOverInPlace(int source_fd, int target_fd, off_t size, const BeforeFirstByte& before_first_byte);
