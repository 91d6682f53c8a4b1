// A reader that holds a shared lock on a file (another user, through a
// process of its own), of either kind Linux keeps apart (a record lock
// through fcntl, or flock(2)), makes a conversion of that file wait: the
// wait is told on standard error, it ends after the limit (--lock-timeout)
// with its own reason, and nothing changes or is left behind. A lock let go
// during the wait lets the conversion go on.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <tuple>

#include "BackgroundCommand.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TreeContent.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

enum class LockCall { kRecord, kFlock };

bool LockShared(int fd, LockCall call) {
  if (call == LockCall::kFlock) return ::flock(fd, LOCK_SH | LOCK_NB) == 0;
  struct flock shared {};
  shared.l_type = F_RDLCK;
  shared.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &shared) == 0;
}

// The user nobody's process holding a shared lock on the whole file `path`
// until the object goes.
class SharedLockHolder {
 public:
  SharedLockHolder(const std::string& path, LockCall call) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
      const int fd = ::open(path.c_str(), O_RDONLY);
      if (fd < 0 || !LockShared(fd, call)) ::_exit(1);
      const char byte = 1;
      if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    locked_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~SharedLockHolder() { Release(); }
  void Release() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  SharedLockHolder(const SharedLockHolder&) = delete;
  SharedLockHolder& operator=(const SharedLockHolder&) = delete;

  bool locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

struct LockCase {
  const char* what;
  std::string arguments;  // after vesprel-convert
  std::string locked;     // the file the reader holds
  int exit_code;
  std::string err;
};

void PrintTo(const LockCase& lock, std::ostream* os) { *os << lock.what; }

constexpr char kLockedReason[] = "another program holds it locked";

std::string Waiting(const std::string& name) {
  return "vesprel-convert: waiting for another program to release '" + name + "'\u2026\n";
}

const LockCase kCases[] = {
    {"InPlace", "-i --lock-timeout=1 f.txt", "f.txt", 2,
     Waiting("f.txt") + "vesprel-convert: cannot create 'f.txt': " + kLockedReason + "\n0 files converted, 1 failed\n"},
    {"InPlaceWithoutWaiting", "-i --lock-timeout=0 f.txt", "f.txt", 2,
     std::string("vesprel-convert: cannot create 'f.txt': ") + kLockedReason + "\n0 files converted, 1 failed\n"},
    {"TwoNamesSameFile", "--lock-timeout=1 f.txt ./f.txt", "f.txt", 2,
     Waiting("./f.txt") + "Can NOT Create Output File\nvesprel-convert: cannot create './f.txt': " +
         kLockedReason + "\n"},
    {"TwoNamesIntoAnotherFile", "--lock-timeout=1 f.txt out.txt", "out.txt", 4,
     Waiting("out.txt") + "Can NOT Write Output File\nvesprel-convert: cannot write 'out.txt': " + kLockedReason +
         "\n"},
};

class LockWaitTest : public testing::TestWithParam<std::tuple<LockCase, LockCall>> {
 protected:
  ScratchDir dir;
};

TEST_P(LockWaitTest, EndsAfterTheLimitWithItsReason) {
  const auto& [lock, call] = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to lock as another user";
  WriteFile(dir / "f.txt", "a \nb\n");
  WriteFile(dir / "out.txt", "old\n");
  const TreeMap before = TreeContent(dir.path());
  SharedLockHolder reader(dir / lock.locked, call);
  ASSERT_TRUE(reader.locked());
  // `timeout` ends a wait that would never end by itself.
  const ShellResult result = RunShell("cd " + dir.path() + " && timeout 30 " + kConvert + " " + lock.arguments);
  EXPECT_EQ(result.exit_code, lock.exit_code) << result.err;
  EXPECT_EQ(result.err, lock.err);
  EXPECT_EQ(TreeContent(dir.path()), before);
}

// The lock let go during the wait (after its note): the file is converted then.
TEST_P(LockWaitTest, GoesOnOnceTheLockIsLetGo) {
  const auto& [lock, call] = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to lock as another user";
  WriteFile(dir / "f.txt", "a \nb\n");
  WriteFile(dir / "out.txt", "old\n");
  SharedLockHolder reader(dir / lock.locked, call);
  ASSERT_TRUE(reader.locked());
  std::string arguments = lock.arguments;
  arguments.replace(arguments.find("--lock-timeout="), std::string("--lock-timeout=1").size(), "--lock-timeout=30");
  BackgroundCommand conversion("cd " + dir.path() + " && " + kConvert + " " + arguments);
  ASSERT_TRUE(conversion.WaitForError("waiting for another program to release", std::chrono::seconds(10)))
      << conversion.Err();
  reader.Release();
  EXPECT_EQ(conversion.Wait(), 0) << conversion.Err();
  EXPECT_EQ(ReadFile(dir / lock.locked), "a\r\nb\r\n");
}

INSTANTIATE_TEST_SUITE_P(SharedLock, LockWaitTest,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(LockCall::kRecord, LockCall::kFlock)),
                         [](const testing::TestParamInfo<std::tuple<LockCase, LockCall>>& info) {
                           return std::string(std::get<0>(info.param).what) +
                                  (std::get<1>(info.param) == LockCall::kFlock ? "Flock" : "Fcntl");
                         });

TEST(LockTimeoutOptionTest, TakesWholeSecondsOnly) {
  for (const char* value : {"x", "-1", "1.5", ""}) {
    SCOPED_TRACE(value);
    const ShellResult result = RunShell(kConvert + " -i --lock-timeout=" + value + " f.txt");
    EXPECT_EQ(result.exit_code, 64) << result.err;
  }
}

}  // namespace
