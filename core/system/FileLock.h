#pragma once
// A lock on a whole file, held by an open file description: two processes,
// or two descriptors in one process, that lock the same inode wait for each
// other, whatever name each opened it by. It is both kinds of lock Linux
// keeps apart, the record lock (an OFD lock, which fcntl users see) and the
// flock(2) lock, so that a program using either waits for it and is waited
// for. Released when the descriptor is closed. Waiting is bounded: a program that holds a lock for
// ever (a reader's shared lock, a stalled writer) holds a conversion only
// as long as its patience lasts, and a watcher hears that it waits.

#include <chrono>
#include <functional>

#include "system/Failure.h"

enum class LockKind {
  kShared,     // beside other readers; enough for a descriptor open for reading
  kExclusive,  // alone; the descriptor must be open for writing
};

inline constexpr std::chrono::milliseconds kDefaultLockLimit{10000};

struct LockPatience {
  std::chrono::milliseconds limit = kDefaultLockLimit;  // 0: only a lock free now
  // Told true once the lock is found held by another and the wait begins,
  // and false when that wait ends, however it ends.
  std::function<void(bool waiting)> waiting{};
  // Asked at each look: true ends the wait.
  std::function<bool()> stop_requested{};
};

// Takes the lock on the file `fd`, looking again after growing pauses (1 to
// 50 ms) while another holds either kind (nothing is held meanwhile). Fails
// with Reason::kLocked once the limit has passed, kStopped on a stop, or the
// system's error (ENOLCK, EINVAL where the file system keeps no locks).
Status LockWholeFile(int fd, LockKind kind, const LockPatience& patience);

// Whether a failure to lock says that the file system keeps no locks (some
// FUSE and network file systems): such a file is used unlocked.
bool KeepsNoLocks(const Failure& failure);
