// vesprel-convert -i flushes the converted copies of many files together,
// and still replaces each file only by content that is on the disk: the
// order of the calls that flush and the calls that change names, as strace
// sees them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

class BatchFlushTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("strace")) GTEST_SKIP() << "needs strace";
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir / name, "x \n");
  }

  // Runs -i on the three files under strace; each flush and name change
  // traced, as "syncfs", "syncfs EIO", "fsync", "linkat", "renameat2".
  std::vector<std::string> TracedCalls(const std::string& injection, ShellResult& result) {
    const std::string calls = "syncfs,fsync,fdatasync,linkat,renameat2,renameat,rename";
    result = RunShell("cd " + dir.path() + " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o " +
                      trace.path() + "/calls -e trace=" + calls + " " + injection + " " + kConvert +
                      " -i -q -j 2 a.txt b.txt c.txt");
    std::vector<std::string> seen;
    std::istringstream lines(ReadFile(trace / "calls"));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string pid, call;
      words >> pid >> call;
      call = call.substr(0, call.find('('));
      seen.push_back(line.find("EIO") != std::string::npos ? call + " EIO" : call);
    }
    return seen;
  }

  ScratchDir dir, trace;
};

TEST_F(BatchFlushTest, OneFlushBeforeAnyFileIsReplacedAndOneAfter) {
  ShellResult result;
  const std::vector<std::string> calls = TracedCalls("", result);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> expected = {"syncfs", "linkat", "renameat2", "linkat", "renameat2",
                                             "linkat", "renameat2", "syncfs"};
  EXPECT_EQ(calls, expected);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(ReadFile(dir / name), "x\r\n") << name;
}

// Should the flush of the file system fail, each copy is flushed on its own
// before it takes its file's place.
TEST_F(BatchFlushTest, AFailedGroupFlushFallsBackToAFlushForEachFile) {
  ShellResult result;
  const std::vector<std::string> calls = TracedCalls("-e inject=syncfs:error=EIO:when=1", result);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> expected = {"syncfs EIO", "fsync", "linkat", "renameat2", "fsync", "linkat",
                                             "renameat2", "fsync", "linkat", "renameat2", "syncfs"};
  EXPECT_EQ(calls, expected);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) EXPECT_EQ(ReadFile(dir / name), "x\r\n") << name;
}

// The names are not known to be on the disk: each file is reported, and the
// run fails.
TEST_F(BatchFlushTest, AFailedFlushOfTheNewNamesIsAFailureOfEachFile) {
  ShellResult result;
  static_cast<void>(TracedCalls("-e inject=syncfs:error=EIO:when=2", result));
  EXPECT_NE(result.exit_code, 0);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    EXPECT_NE(result.err.find("cannot write '" + std::string(name) + "': Input/output error"), std::string::npos)
        << result.err;
  }
}

}  // namespace
