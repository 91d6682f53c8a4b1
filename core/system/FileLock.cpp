#include "system/FileLock.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{50};

// Whether another holds a conflicting lock: F_OFD_SETLK says so with EAGAIN
// (or EACCES, which POSIX allows too).
bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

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
  struct flock whole {};
  whole.l_type = kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
  whole.l_whence = SEEK_SET;  // from the start, and l_len 0: to any end
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + patience.limit;
  std::chrono::milliseconds pause = kFirstPause;
  WaitNotice notice(patience);
  for (;;) {
    Status locked = StatusOf(::fcntl(fd, F_OFD_SETLK, &whole));
    if (locked) return locked;
    const int error = locked.error();
    if (error == EINTR) continue;
    if (!HeldByAnother(error)) return locked;
    if (patience.stop_requested && patience.stop_requested()) return Failure::Because(Reason::kStopped);
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return Failure::Because(Reason::kLocked);
    notice.Begin();
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

bool KeepsNoLocks(const Failure& failure) {
  return failure.reason == Reason::kSystem &&
         (failure.error == ENOLCK || failure.error == EINVAL || failure.error == EOPNOTSUPP);
}
