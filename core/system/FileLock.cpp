#include "system/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{50};

// Whether another holds a conflicting lock: F_OFD_SETLK says so with EAGAIN
// (or EACCES, which POSIX allows too).
bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

// Where a file system keeps no locks of one kind (EINVAL, ENOLCK,
// EOPNOTSUPP), that kind is not taken.
bool NoLocksOfThisKind(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP; }

// The flock(2) lock, which programs that use it see instead of the
// record locks, without waiting.
Status TryWholeFileFlock(int fd, LockKind kind) {
  const int operation = (kind == LockKind::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  for (;;) {
    Status locked = StatusOf(::flock(fd, operation));
    if (locked || locked.error() != EINTR) return locked;
  }
}

// Both kinds of lock, without waiting: the record lock (an open file
// description lock) first, then the flock(2) lock. Should the second be
// held by another, the first is given back, so that nothing is held while
// waiting (a program that takes them in the other order is never stuck on
// this one).
Status TryBothLocks(int fd, LockKind kind) {
  struct flock whole {};
  whole.l_type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;  // from the start, and l_len 0: to any end
  Status record;
  do {
    record = StatusOf(::fcntl(fd, F_OFD_SETLK, &whole));
  } while (!record && record.error() == EINTR);
  const bool record_held = record.ok();
  if (!record && !NoLocksOfThisKind(record.error())) return record;
  const Status file = TryWholeFileFlock(fd, kind);
  if (file || NoLocksOfThisKind(file.error())) return record;  // the record lock's own verdict
  if (record_held) {
    struct flock none = whole;
    none.l_type = F_UNLCK;
    static_cast<void>(::fcntl(fd, F_OFD_SETLK, &none));
  }
  return file;
}

// Tells the watcher of a wait that began, once it ends however it ends.
class WaitNotice {
 public:
  explicit WaitNotice(const LockPatience& patience) : patience_(patience) {}
  ~WaitNotice() {
    if (told_ && patience_.waiting) patience_.waiting(false);
  }
  WaitNotice(const WaitNotice&) = delete;
  WaitNotice& operator=(const WaitNotice&) = delete;

  void Begin() {
    if (told_) return;
    told_ = true;
    if (patience_.waiting) patience_.waiting(true);
  }

 private:
  const LockPatience& patience_;
  bool told_ = false;
};

}  // namespace

Status LockWholeFile(int fd, LockKind kind, const LockPatience& patience) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience.limit;
  std::chrono::milliseconds pause = kFirstPause;
  WaitNotice notice(patience);
  for (;;) {
    Status locked = TryBothLocks(fd, kind);
    if (locked) return locked;
    if (!HeldByAnother(locked.error())) return locked;
    if (patience.stop_requested && patience.stop_requested()) return Failure::Because(Reason::kStopped);
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return Failure::Because(Reason::kLocked);
    notice.Begin();
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

bool KeepsNoLocks(const Failure& failure) {
  return failure.reason == Reason::kSystem && NoLocksOfThisKind(failure.error);
}
