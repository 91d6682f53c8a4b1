/*
 * Gets a second, writable and locked descriptor for an inode already open for reading, and later
 * compares two stat snapshots of it. PatienceFor packs the wait limit and callbacks that
 * LockInputForWriting hands to LockWholeFile. The snapshot stored in `locked` is meant as the
 * first argument of UnchangedSince.
 */
#include "output/LockedInput.h"

#include <fcntl.h>

#include <string>
#include <utility>

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

LockPatience PatienceFor(const ConversionOptions& options) {
  LockPatience patience;
  patience.limit = options.lock_limit;
  ConversionProgress* const progress = options.progress;
  // Captures copies, so the patience may outlive `options`, but not the progress object it points
  // to.
  patience.waiting = [progress, begins = options.lock_wait_begins](bool waiting) {
    if (progress != nullptr) progress->NoteWaitingForLock(waiting);
    if (waiting && begins) begins();
  };
  patience.stop_requested = [progress] { return StopRequested(progress); };
  return patience;
}

Result<LockedInput> LockInputForWriting(int input_fd, const LockPatience& patience) {
  struct stat read {};
  if (Status looked = StatusOf(::fstat(input_fd, &read)); !looked) return looked.TakeFailure();
  // Opening this path gives a new open file description with write access, which dup of a
  // read-only descriptor could not.
  const std::string itself = "/proc/self/fd/" + std::to_string(input_fd);
  FdResult writer = FdOf(::open(itself.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!writer) return writer.TakeFailure();
  LockedInput input;
  input.writer = std::move(*writer);
  if (Status looked = StatusOf(::fstat(input.writer.get(), &input.locked)); !looked) return looked.TakeFailure();
  // /proc that is not the kernel's own would give another file.
  if (!SameFile(read, input.locked)) return Failure::Because(Reason::kReplaced);
  if (Status locked = LockWholeFile(input.writer.get(), LockKind::kExclusive, patience); !locked) {
    if (!KeepsNoLocks(locked.failure())) return locked.TakeFailure();
  }
  // As it is once locked: a conversion that held it until now may have changed it.
  if (Status looked = StatusOf(::fstat(input.writer.get(), &input.locked)); !looked) return looked.TakeFailure();
  return input;
}

// The change time also catches a write whose modification time was set back afterwards.
bool UnchangedSince(const struct stat& locked, const struct stat& now) {
  return SameFile(locked, now) && locked.st_size == now.st_size && SameTime(locked.st_mtim, now.st_mtim) &&
         SameTime(locked.st_ctim, now.st_ctim);
}
