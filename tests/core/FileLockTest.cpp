// The bounded wait for a lock on a whole file: two descriptions of one file
// in this process conflict as two processes would.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <thread>

#include "ScratchFiles.h"
#include "system/FdIo.h"
#include "system/FileLock.h"

namespace {

using std::chrono::milliseconds;

// Opens one scratch file twice and sets the two descriptions against each other through
// LockWholeFile. One side takes a lock, then the other asks for a conflicting one with a limit, a
// stop or a callback, and the returned Status tells how the wait ended. Locks belong to the open
// description, so closing a descriptor gives its locks up.
class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(path, "text\n");
    holder = UniqueFd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    waiter = UniqueFd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(holder && waiter);
  }

  ScratchDir dir;
  const std::string path = dir / "f.txt";
  // Declared after dir, so both descriptors are destroyed before the directory object.
  UniqueFd holder, waiter;
};

TEST_F(FileLockTest, SharedLocksGoTogetherAndExcludeTheExclusiveOne) {
  ASSERT_TRUE(LockWholeFile(holder.get(), LockKind::kShared, {}));
  EXPECT_TRUE(LockWholeFile(waiter.get(), LockKind::kShared, {.limit = milliseconds(0)}));
  // The waiter's own shared lock is no obstacle here; the holder's is.
  const Status exclusive = LockWholeFile(waiter.get(), LockKind::kExclusive, {.limit = milliseconds(0)});
  ASSERT_FALSE(exclusive);
  EXPECT_EQ(exclusive.failure().reason, Reason::kLocked);
}

// Told once when the wait begins and once when it ends; given up at the limit.
TEST_F(FileLockTest, AWaitIsToldAndEndsAtTheLimit) {
  ASSERT_TRUE(LockWholeFile(holder.get(), LockKind::kShared, {}));
  std::vector<bool> told;
  const auto start = std::chrono::steady_clock::now();
  const auto tell = [&](bool waiting) { told.push_back(waiting); };
  const Status locked =
      LockWholeFile(waiter.get(), LockKind::kExclusive, {.limit = milliseconds(200), .waiting = tell});
  // Only a lower bound, so a slow machine cannot fail it.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(200));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.failure().reason, Reason::kLocked);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// Programs that use flock(2) see the lock, and it waits for theirs; a wait
// for one kind holds none of the other meanwhile.
TEST_F(FileLockTest, FlockLocksAreTakenAndWaitedForToo) {
  ASSERT_TRUE(LockWholeFile(waiter.get(), LockKind::kExclusive, {}));
  EXPECT_NE(::flock(holder.get(), LOCK_SH | LOCK_NB), 0);
  // Closing drops the exclusive lock, so the holder's flock below can succeed.
  waiter.Close();
  waiter = UniqueFd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  ASSERT_EQ(::flock(holder.get(), LOCK_SH | LOCK_NB), 0);
  const Status exclusive = LockWholeFile(waiter.get(), LockKind::kExclusive, {.limit = milliseconds(0)});
  ASSERT_FALSE(exclusive);
  EXPECT_EQ(exclusive.failure().reason, Reason::kLocked);
  const UniqueFd third(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  // Zeroed start and length make the record lock cover the whole file. The waiter is still open,
  // so a record lock left behind by its failed attempt would make this one fail.
  struct flock record {};
  record.l_type = F_WRLCK;
  record.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(third.get(), F_OFD_SETLK, &record), 0) << "the record lock was kept while waiting";
}

TEST_F(FileLockTest, AStopEndsTheWait) {
  ASSERT_TRUE(LockWholeFile(holder.get(), LockKind::kExclusive, {}));
  int looks = 0;
  // True on the third look only, so the wait must end at the first true; the limit of an hour
  // cannot end it instead.
  const auto stop = [&] { return ++looks == 3; };
  const Status locked =
      LockWholeFile(waiter.get(), LockKind::kExclusive, {.limit = std::chrono::hours(1), .stop_requested = stop});
  ASSERT_FALSE(locked);
  EXPECT_TRUE(locked.failure().stopped());
}

TEST_F(FileLockTest, TheLockIsHadOnceReleased) {
  ASSERT_TRUE(LockWholeFile(holder.get(), LockKind::kExclusive, {}));
  std::thread release([&] {
    // The pause lets the call below meet the lock still held, as the expected true in told
    // requires.
    std::this_thread::sleep_for(milliseconds(50));
    holder.Close();
  });
  std::vector<bool> told;
  const auto tell = [&](bool waiting) { told.push_back(waiting); };
  // EXPECT, not ASSERT: returning early would destroy a thread not yet joined, which terminates
  // the program.
  EXPECT_TRUE(LockWholeFile(waiter.get(), LockKind::kExclusive, {.limit = std::chrono::seconds(30), .waiting = tell}));
  release.join();
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

}  // namespace
