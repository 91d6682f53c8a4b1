#pragma once
// A file converted into itself, held from before its first byte is read
// until its new content is in place. A second descriptor of the very inode
// read, open for writing (reopened through /proc/self/fd, never looked up
// by name again), holds an exclusive lock all that time: a second
// conversion of the same file, by whatever name, waits and then reads what
// this one wrote. What the file was once locked (size, modification and
// change times) tells at the end whether a program that takes no lock
// changed it meanwhile: that state is taken once the step of the file's
// times has passed since its last change, so that a write after it always
// shows in its times.

#include <sys/stat.h>

#include "stream/StreamConversion.h"
#include "system/FdIo.h"
#include "system/Failure.h"
#include "system/FileId.h"
#include "system/FileLock.h"

struct LockedInput {
  UniqueFd writer;           // the input's inode, open for writing and locked
  struct stat locked {};     // the file as it was once locked
};

// How a conversion waits for a lock: as long as `options` allow, telling its
// watcher (the progress's WaitingForLock, and options.lock_wait_begins), and
// ended by the watcher's stop.
[[nodiscard]] LockPatience PatienceFor(const ConversionOptions& options);

// Reopens the regular file read through `input_fd` for writing and locks it.
// Fails when it may not be written (the system's reason), with
// Reason::kLocked when another program held it past the limit, kStopped on a
// stop. A file system that keeps no locks leaves it unlocked.
Result<LockedInput> LockInputForWriting(int input_fd, const LockPatience& patience);


// Whether the file `now` is still as it was when locked: the same file, of
// the same size, modified and changed at the same times.
bool UnchangedSince(const struct stat& locked, const struct stat& now);
// The same but for the change time, for a file whose change time this
// program moved itself (a rename, a reservation of room): same file, size
// and modification time.
bool ContentUnchangedSince(const struct stat& locked, const struct stat& now);
