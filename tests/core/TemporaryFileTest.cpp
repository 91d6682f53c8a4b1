// The temporary file: no name (or a private one) until it is linked, and an
// interrupt removes a named one, but never cuts a step that must be whole.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "system/InterruptCleanup.h"
#include "ScratchFiles.h"
#include "system/TemporaryFile.h"

namespace {

using Names = std::set<std::string>;

class TemporaryFileTest : public testing::TestWithParam<bool> {
 protected:
  bool named() const { return GetParam(); }
  ScratchDir dir;
  const UniqueFd directory{::open(dir.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
};

TEST_P(TemporaryFileTest, IsPrivateAndGoneUnlessLinked) {
  TemporaryFile file;
  ASSERT_TRUE(file.Create(dir.path(), 0600, named()));
  EXPECT_EQ(file.has_name(), named());
  EXPECT_EQ(dir.Entries().size(), named() ? 1u : 0u);
  struct stat info {};
  ASSERT_EQ(::fstat(file.fd(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  file.Discard();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST_P(TemporaryFileTest, LinksToANameThatIsNotTaken) {
  WriteFile(dir / "taken", "kept");
  TemporaryFile file;
  ASSERT_TRUE(file.Create(dir.path(), 0600, named()));
  ASSERT_TRUE(::write(file.fd(), "new", 3) == 3);
  EXPECT_EQ(file.Link(directory.get(), "taken").error(), EEXIST);
  EXPECT_EQ(ReadFile(dir / "taken"), "kept");
  ASSERT_TRUE(file.Link(directory.get(), "final"));
  file.Discard();
  EXPECT_EQ(dir.Entries(), (Names{"final", "taken"}));
  EXPECT_EQ(ReadFile(dir / "final"), "new");
}

// In a child process: the signal's wait status, after `work` ran there.
template <typename Work>
int StatusOfChild(Work work) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    InstallInterruptCleanup();
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Every one of them: the output's and a spill file may have names at once.
TEST_P(TemporaryFileTest, AnInterruptRemovesThemAllAndEndsTheProcess) {
  const int status = StatusOfChild([&] {
    TemporaryFile file;
    TemporaryFile spill;
    if (!file.Create(dir.path(), 0600, named()) || !spill.Create(dir.path(), 0600, named())) ::_exit(1);
    if (dir.Entries().size() != (named() ? 2u : 0u)) ::_exit(2);
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(dir.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Output, TemporaryFileTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

TEST(DeferInterruptsTest, LetsTheStepFinishThenEndsTheProcess) {
  ScratchDir dir;
  const int status = StatusOfChild([&] {
    const DeferInterrupts whole_step;
    ::raise(SIGINT);
    WriteFile(dir / "finished", "");
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(dir.Entries(), (Names{"finished"}));
}

}  // namespace
