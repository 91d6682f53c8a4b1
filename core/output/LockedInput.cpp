#include "output/LockedInput.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace {

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

std::chrono::nanoseconds SinceEpoch(const timespec& time) {
  return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// The step of the file's times: whole seconds where both are whole (FAT-like
// file systems keep 2 s), else the kernel's clock tick, a few milliseconds,
// with room to spare.
std::chrono::nanoseconds TimeStepOf(const struct stat& file) {
  if (file.st_mtim.tv_nsec == 0 && file.st_ctim.tv_nsec == 0) return std::chrono::seconds(2);
  return std::chrono::milliseconds(20);
}

// A write in the very step of the file's last change would leave its times
// as they are. Waits (one step at most) until that step has passed: any
// write after this then gives the file other times.
// Whether it waited: only then may the file have changed meanwhile.
bool WaitPastLastChange(const struct stat& file) {
  const std::chrono::nanoseconds step = TimeStepOf(file);
  const std::chrono::nanoseconds changed = std::max(SinceEpoch(file.st_mtim), SinceEpoch(file.st_ctim));
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto wait = std::clamp<std::chrono::nanoseconds>(changed + step - now, std::chrono::nanoseconds(0), step);
  if (wait.count() <= 0) return false;
  std::this_thread::sleep_for(wait);
  return true;
}

// On overlayfs, the first open for writing of a file of the lower layer
// copies it up: where the lower file has other hard links, the copy is
// shown as another inode. The reopening went through the descriptor, never
// through a name, so it is the same file still.
bool CopiedUpByOverlay(int writer_fd) {
  struct statfs info {};
  return ::fstatfs(writer_fd, &info) == 0 && info.f_type == OVERLAYFS_SUPER_MAGIC;
}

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
  const std::string itself = "/proc/self/fd/" + std::to_string(input_fd);
  FdResult writer = FdOf(::open(itself.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!writer) return writer.TakeFailure();
  LockedInput input;
  input.writer = std::move(*writer);
  if (Status looked = StatusOf(::fstat(input.writer.get(), &input.locked)); !looked) return looked.TakeFailure();
  // /proc that is not the kernel's own would give another file.
  if (!SameFile(read, input.locked) && !CopiedUpByOverlay(input.writer.get())) {
    return Failure::Because(Reason::kReplaced);
  }
  if (Status locked = LockWholeFile(input.writer.get(), LockKind::kExclusive, patience); !locked) {
    if (!KeepsNoLocks(locked.failure())) return locked.TakeFailure();
  }
  // As it is once locked: a conversion that held it until now may have changed it.
  if (Status looked = StatusOf(::fstat(input.writer.get(), &input.locked)); !looked) return looked.TakeFailure();
  if (WaitPastLastChange(input.locked)) {
    if (Status looked = StatusOf(::fstat(input.writer.get(), &input.locked)); !looked) return looked.TakeFailure();
  }
  return input;
}

bool UnchangedSince(const struct stat& locked, const struct stat& now) {
  return ContentUnchangedSince(locked, now) && SameTime(locked.st_ctim, now.st_ctim);
}

bool ContentUnchangedSince(const struct stat& locked, const struct stat& now) {
  return SameFile(locked, now) && locked.st_size == now.st_size && SameTime(locked.st_mtim, now.st_mtim);
}
