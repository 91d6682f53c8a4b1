// vesprel-convert -i and --check as real trees need them: thousands of files
// under a login's limit on open files, a disk too full for all the copies
// at once, the places -v names, the listing scripts read, and what an
// interrupt leaves said.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BackgroundCommand.h"
#include "Mount.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

class BatchScaleTest : public testing::Test {
 protected:
  ShellResult Run(const std::string& arguments, const std::string& input = "") {
    return RunShell("cd " + dir.path() + " && " + kConvert + " " + arguments, input);
  }

  ScratchDir dir;
};

// Each file needs converting; all are listed in `list`, NUL-ended.
void WriteManyFiles(const ScratchDir& dir, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    WriteFile(dir / name, "line " + std::to_string(i) + " \nend\n");
    list += name + '\0';
  }
  WriteFile(dir / "list", list);
}

int CountConverted(const ScratchDir& dir, int count) {
  int converted = 0;
  for (int i = 0; i < count; ++i) {
    converted += ReadFile(dir / ("f" + std::to_string(i) + ".txt")) == "line " + std::to_string(i) + "\r\nend\r\n";
  }
  return converted;
}

struct LimitCase {
  const char* limit;  // ulimit -n, soft and hard
  const char* jobs;
};

// The files in flight are bounded by the descriptors the process may open:
// none fails for want of one, on any number of threads.
TEST_F(BatchScaleTest, ThousandsOfFilesUnderALowLimitOnOpenFiles) {
  constexpr int kFiles = 3000;
  for (const LimitCase& c : {LimitCase{"256", ""}, LimitCase{"1024", "-j 1"}, LimitCase{"32", "-j 8"}}) {
    WriteManyFiles(dir, kFiles);
    const std::string limited = std::string("ulimit -n ") + c.limit + " && ";
    const ShellResult check = RunShell("cd " + dir.path() + " && " + limited + kConvert + " --check -q " + c.jobs +
                                       " --files0-from=list");
    EXPECT_EQ(check.exit_code, 1) << c.limit << ": " << check.err.substr(0, 500);
    EXPECT_EQ(check.err, "") << c.limit;
    EXPECT_EQ(std::count(check.out.begin(), check.out.end(), '\n'), kFiles) << c.limit;

    const ShellResult fixed =
        RunShell("cd " + dir.path() + " && " + limited + kConvert + " -i -q " + c.jobs + " --files0-from=list");
    EXPECT_EQ(fixed.exit_code, 0) << c.limit << ": " << fixed.err.substr(0, 500);
    EXPECT_EQ(fixed.err, "") << c.limit;
    EXPECT_EQ(CountConverted(dir, kFiles), kFiles) << c.limit;
  }
}

// Four copies of 4 MiB files do not fit beside their files on a disk with
// 9 MiB free, but one at a time does: the copies that wait take their places
// (giving their old files' room back), and the rest go one by one.
TEST_F(BatchScaleTest, ANearlyFullDiskConvertsWhatFitsOneAtATime) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const std::string small = dir / "small";
  Mount mount("mount -t tmpfs -o size=25M tmpfs " + small, small);
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  // 41-byte lines, each with a blank before its LF: the converted file is as long.
  std::string text;
  for (int i = 0; i < (4 << 20) / 41; ++i) text += std::string(39, 'x') + " \n";
  std::string converted;
  for (int i = 0; i < (4 << 20) / 41; ++i) converted += std::string(39, 'x') + "\r\n";
  for (const char* jobs : {"", "-j 1"}) {
    for (int i = 0; i < 4; ++i) WriteFile(small + "/f" + std::to_string(i) + ".txt", text);
    const ShellResult result = RunShell("cd " + small + " && " + kConvert + " -i -q " + jobs + " f0.txt f1.txt f2.txt f3.txt");
    EXPECT_EQ(result.exit_code, 0) << jobs << ": " << result.err;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadFile(small + "/f" + std::to_string(i) + ".txt"), converted) << i;
  }
  // A file that cannot fit even alone fails with its reason; the others are converted, and it is whole.
  RunShell("rm -f " + small + "/*");
  WriteFile(small + "/small.txt", "a \n");
  WriteFile(small + "/big.txt", text + text + text);
  WriteFile(small + "/filler", std::string(10 << 20, 'f'));
  const ShellResult result = RunShell("cd " + small + " && " + kConvert + " -i -q big.txt small.txt");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err, "vesprel-convert: cannot write 'big.txt': No space left on device\n");
  EXPECT_EQ(ReadFile(small + "/big.txt"), text + text + text);
  EXPECT_EQ(ReadFile(small + "/small.txt"), "a\r\n");
}

struct PlaceCase {
  const char* what;
  std::string content;
  std::string told;  // what --check -v prints for file "t.txt"
};

// -v names each line that changes and how, as editors and CI problem
// matchers read places; at most ten of a file, then how many more.
TEST_F(BatchScaleTest, VerboseNamesEachLineThatChanges) {
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "x \n";
  std::string many_told;
  for (int i = 1; i <= 10; ++i) many_told += "t.txt:" + std::to_string(i) + ": trailing blanks, LF line end\n";
  many_told += "t.txt: \xE2\x80\xA6 and 4990 more lines\n";
  const PlaceCase cases[] = {
      {"blanks before CR LF", "a \t\r\nb\r\n", "t.txt:1: trailing blanks\n"},
      {"LF alone", "a\r\nb\nc\r\n", "t.txt:2: LF line end\n"},
      {"CR alone", "a\rb\r\n", "t.txt:1: CR line end\n"},
      {"no line end", "a\r\nb", "t.txt:2: no line end\n"},
      {"blanks at the very end", "a\r\n \f", "t.txt:2: trailing blanks, no line end\n"},
      {"CR CR LF", "a\r\r\n", "t.txt:1: CR line end\n"},
      {"UTF-16 in its units", std::string("\xFF\xFE" "a\0 \0\n\0b\0\r\0\n\0", 14), "t.txt:1: trailing blanks, LF line end\n"},
      {"UTF-16 big-endian, no end", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), "t.txt:2: no line end\n"},
      {"thousands of lines", many, many_told},
  };
  for (const PlaceCase& c : cases) {
    WriteFile(dir / "t.txt", c.content);
    const ShellResult check = Run("--check -v t.txt");
    EXPECT_EQ(check.exit_code, 1) << c.what << ": " << check.err;
    EXPECT_EQ(check.out, c.told) << c.what;
    EXPECT_EQ(ReadFile(dir / "t.txt"), c.content) << c.what;
  }
  // -i -v tells the same of what it changed, after the line count; -q keeps the places.
  WriteFile(dir / "t.txt", "a \nb\r\n");
  const ShellResult fixed = Run("-i -v t.txt");
  EXPECT_EQ(fixed.out, "t.txt: Total Lines Processed = 2\nt.txt:1: trailing blanks, LF line end\n");
  WriteFile(dir / "t.txt", "a \nb\r\n");
  EXPECT_EQ(Run("-i -q -v t.txt").out, "t.txt:1: trailing blanks, LF line end\n");
  EXPECT_EQ(Run("--check -v t.txt").out, "");
}

// A file converted by rename has a new inode once its copy took its place: a
// later name that reaches it after that commit is still the same file. The
// files between make that later name open only after the first group's
// commit, whatever the limit on open files.
TEST_F(BatchScaleTest, ALaterNameOfAFileConvertedByRenameIsTheSameFile) {
  WriteManyFiles(dir, 1200);
  WriteFile(dir / "s.txt", "s \n");
  std::string list = "s.txt";
  list += '\0';
  list += ReadFile(dir / "list") + "./s.txt";
  WriteFile(dir / "list", list);
  const ShellResult result = Run("-i -j 1 --files0-from=list");
  EXPECT_EQ(result.exit_code, 0) << result.err.substr(0, 500);
  EXPECT_NE(result.err.find("vesprel-convert: skipping './s.txt': same file as 's.txt'\n"), std::string::npos)
      << result.err.substr(0, 500);
  EXPECT_NE(result.err.find("1,201 files converted, 1 skipped as named before\n"), std::string::npos) << result.err;
  EXPECT_EQ(ReadFile(dir / "s.txt"), "s\r\n");
}

// -q silences the counts, the notes and the summary, never the listing that
// -z asks for: what a script hands on to git add.
TEST_F(BatchScaleTest, QuietKeepsTheNulListingOfWhatChanged) {
  WriteFile(dir / "a.txt", "a\n");
  WriteFile(dir / "b.txt", "b\r\n");
  WriteFile(dir / "c d.txt", "c \r\n");
  const ShellResult result = Run("-i -z -q a.txt b.txt 'c d.txt'");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, std::string("a.txt\0c d.txt\0", 14));
  EXPECT_EQ(result.err, "");
}

// An interrupt after some files were converted still leaves them named on
// standard output: the listing is written out as each group takes its
// files' places. A lock another program holds on the second file keeps the
// run going until the interrupt.
TEST_F(BatchScaleTest, AnInterruptLeavesTheConvertedFilesListed) {
  WriteFile(dir / "a.txt", "a \n");
  WriteFile(dir / "b.txt", "b \n");
  const int held = ::open((dir / "b.txt").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &whole), 0);
  BackgroundCommand run("cd " + dir.path() + " && exec " + kConvert + " -i a.txt b.txt >" + dir / "listed");
  EXPECT_TRUE(run.WaitForError("waiting for another program to release 'b.txt'", std::chrono::seconds(5)))
      << run.Err();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  run.Signal(SIGINT);
  run.Wait();
  ::close(held);
  EXPECT_EQ(ReadFile(dir / "listed"), "a.txt: Total Lines Processed = 1\n");
  EXPECT_EQ(ReadFile(dir / "a.txt"), "a\r\n");
  EXPECT_EQ(ReadFile(dir / "b.txt"), "b \n");
}

}  // namespace
