// A watched conversion: it tells how far it has come, and a stop abandons it
// at once, also while it waits for input that does not come, removing what it
// wrote and keeping the old output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include "stream/ConversionProgress.h"
#include "system/FdIo.h"
#include "output/FileConversion.h"
#include "ScratchFiles.h"

namespace {

using Names = std::set<std::string>;
using namespace std::chrono_literals;

class StoppableConversionTest : public testing::Test {
 protected:
  ConversionOptions Watched() {
    ConversionOptions options;
    options.block_size = 4096;
    options.progress = &progress;
    return options;
  }

  ScratchDir dir;
  const std::string in = dir / "in.txt";
  const std::string out = dir / "out.txt";
  ConversionProgress progress;
};

TEST_F(StoppableConversionTest, CountsTheBytesOfARegularFileAndItsSize) {
  const std::string text(10000, 'x');
  WriteFile(in, text + "\n");
  const ConversionOutcome outcome = ConvertNamedFiles(in.c_str(), out.c_str(), Watched());
  EXPECT_EQ(outcome.status(), ConversionStatus::Converted);
  EXPECT_EQ(outcome.Result(), 1);
  EXPECT_EQ(progress.BytesRead(), text.size() + 1);
  EXPECT_EQ(progress.InputSize(), static_cast<std::int64_t>(text.size() + 1));
}

TEST_F(StoppableConversionTest, StopBeforeTheFirstBlockKeepsTheOldOutputAndLeavesNoOtherFile) {
  WriteFile(in, "new\n");
  WriteFile(out, "old");
  progress.RequestStop();
  const ConversionOutcome outcome = ConvertNamedFiles(in.c_str(), out.c_str(), Watched());
  EXPECT_TRUE(outcome.stopped());
  EXPECT_EQ(outcome.Result(), kResultStopped);
  EXPECT_EQ(ReadFile(out), "old");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

// A pipe whose writer has sent one line and then waits: the conversion waits
// for more input until it is told to stop.
TEST_F(StoppableConversionTest, StopEndsAWaitForInputThatDoesNotCome) {
  WriteFile(out, "old");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd writer(ends[1]);
  ASSERT_TRUE(WriteAll(writer.get(), "first line\n", 11));

  const ConversionOptions options = Watched();
  auto running = std::async(std::launch::async, [&] { return ConvertIntoNamedFile(UniqueFd(ends[0]), out.c_str(), options); });
  for (int i = 0; i < 5000 && progress.BytesRead() < 11; ++i) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(progress.BytesRead(), 11u);
  EXPECT_EQ(progress.InputSize(), -1) << "a pipe has no size";
  ASSERT_EQ(running.wait_for(50ms), std::future_status::timeout) << "still waiting for input";

  progress.RequestStop();
  ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(running.get().stopped());
  EXPECT_EQ(ReadFile(out), "old");
  EXPECT_EQ(dir.Entries(), (Names{"out.txt"}));
}

// The same file as input and output, locked by another program: the
// watcher sees the wait for the lock, and a stop ends it with nothing
// written and nothing left behind.
TEST_F(StoppableConversionTest, StopEndsAWaitForALockOnTheFileItself) {
  WriteFile(in, "a \nb\n");
  const UniqueFd holder(::open(in.c_str(), O_RDONLY | O_CLOEXEC));
  struct flock shared {};
  shared.l_type = F_RDLCK;
  ASSERT_EQ(::fcntl(holder.get(), F_OFD_SETLK, &shared), 0);

  ConversionOptions options = Watched();
  options.lock_limit = std::chrono::hours(1);
  auto running = std::async(std::launch::async, [&] { return ConvertNamedFiles(in.c_str(), in.c_str(), options); });
  for (int i = 0; i < 5000 && !progress.WaitingForLock(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(progress.WaitingForLock());
  ASSERT_EQ(running.wait_for(50ms), std::future_status::timeout) << "still waiting for the lock";

  progress.RequestStop();
  ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(running.get().stopped());
  EXPECT_FALSE(progress.WaitingForLock());
  EXPECT_EQ(ReadFile(in), "a \nb\n");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt"}));
}

}  // namespace
