// vesprel-convert -i and --check as CI steps and commit hooks use them: exit
// statuses, listings a script can split, one line per failure, the summary,
// and the progress line on a terminal. (Wrong calls: BatchCommandTest.)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

class CiBatchTest : public testing::Test {
 protected:
  void SetUp() override { WriteStartFiles(); }

  void WriteStartFiles() {
    WriteFile(dir / "lf.txt", "a \nb\n");
    WriteFile(dir / "cr.txt", "c\r");
    WriteFile(dir / "in-form.txt", "d\r\n");
    WriteFile(dir / "binary.dat", std::string("\0\n", 2));
  }

  ShellResult Run(const std::string& arguments, const std::string& input = "") {
    return RunShell("cd " + dir.path() + " && " + kConvert + " " + arguments, input);
  }

  ScratchDir dir;
};

struct StatusCase {
  const char* arguments;
  int status;
};

// 0 all done or in form; 1 would change (--check) or changed (-i --exit-code);
// 2 trouble with any file, after all the others were done.
TEST_F(CiBatchTest, ExitStatusesAreTheOnesCiKnows) {
  const StatusCase cases[] = {
      {"--check in-form.txt binary.dat", 0},
      {"--check lf.txt in-form.txt", 1},
      {"--check lf.txt missing.txt", 2},
      {"-i in-form.txt", 0},
      {"-i lf.txt", 0},
      {"-i --exit-code in-form.txt binary.dat", 0},
      {"-i --exit-code in-form.txt lf.txt", 1},
      {"-i --exit-code missing.txt lf.txt", 2},
      {"--check --exit-code in-form.txt", 0},
      {"--check --exit-code in-form.txt lf.txt", 1},
      {"-i missing.txt lf.txt", 2},
      {"-i .", 2},
  };
  for (const StatusCase& c : cases) {
    WriteStartFiles();
    const ShellResult result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.status) << c.arguments << "\n" << result.err;
  }
}

TEST_F(CiBatchTest, EachFailureIsOneLineNamingTheFileAndItsReason) {
  const std::string escape_name = "\033[2Jgone.txt";
  const ShellResult result = Run("-i -q missing.txt . lf.txt '" + escape_name + "'");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vesprel-convert: cannot open 'missing.txt': No such file or directory\n"
            "vesprel-convert: '.' is a directory: give files, e.g. git ls-files -z | vesprel-convert -i "
            "--files0-from=-\n"
            "vesprel-convert: cannot open $'\\033''[2Jgone.txt': No such file or directory\n");
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "a\r\nb\r\n");

  const ShellResult check = Run("--check -q .");
  EXPECT_EQ(check.err, "vesprel-convert: '.' is a directory: give files, e.g. git ls-files -z | "
                       "vesprel-convert --check --files0-from=-\n");
}

// -z: each name ended by NUL, whatever bytes it holds; without it a pipe
// gets one raw name a line, as before.
TEST_F(CiBatchTest, MinusZListsNamesEndedByNul) {
  WriteFile(dir / "line\nbreak.txt", "n\n");
  const std::string names = "lf.txt in-form.txt 'line\nbreak.txt'";
  const ShellResult check = Run("--check -z " + names);
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out, std::string("lf.txt\0line\nbreak.txt\0", 22));

  const ShellResult plain = Run("--check " + names);
  EXPECT_EQ(plain.out, "lf.txt\nline\nbreak.txt\n");

  const ShellResult fixed = Run("-i -z --exit-code " + names);
  EXPECT_EQ(fixed.exit_code, 1);
  EXPECT_EQ(fixed.out, std::string("lf.txt\0line\nbreak.txt\0", 22));
  EXPECT_EQ(ReadFile(dir / "line\nbreak.txt"), "n\r\n");
}

// Without -z, -i names each file it changed, one line each; -q keeps only failures.
TEST_F(CiBatchTest, InPlaceNamesWhatItChanged) {
  const ShellResult result = Run("-i --exit-code lf.txt in-form.txt cr.txt");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "lf.txt: Total Lines Processed = 2\ncr.txt: Total Lines Processed = 1\n");
  WriteStartFiles();
  const ShellResult quiet = Run("-i -q --exit-code lf.txt in-form.txt");
  EXPECT_EQ(quiet.exit_code, 1);
  EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST_F(CiBatchTest, AListingThatCannotBeWrittenIsAFailureWithItsReason) {
  for (const char* arguments : {"--check lf.txt", "-i lf.txt", "-i -z lf.txt"}) {
    WriteStartFiles();
    const ShellResult result = Run(std::string(arguments) + " >/dev/full");
    EXPECT_EQ(result.exit_code, 2) << arguments;
    EXPECT_NE(result.err.find("vesprel-convert: cannot write standard output: No space left on device\n"),
              std::string::npos)
        << arguments << ": " << result.err;
  }
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "a\r\nb\r\n");
}

TEST_F(CiBatchTest, ASummaryEndsEachRunUnlessQuiet) {
  ::mkfifo((dir / "fifo").c_str(), 0644);
  const std::string names = " lf.txt cr.txt in-form.txt binary.dat fifo missing.txt";
  const ShellResult check = Run("--check" + names);
  EXPECT_TRUE(check.err.ends_with("\n2 files would be changed, 1 already in form, 1 skipped as binary, "
                                  "1 skipped as not regular, 1 failed\n"))
      << check.err;
  const ShellResult converted = Run("-i" + names);
  EXPECT_TRUE(converted.err.ends_with("\n2 files converted, 1 already in form, 1 skipped as binary, "
                                      "1 skipped as not regular, 1 failed\n"))
      << converted.err;
  const ShellResult again = Run("-i lf.txt");
  EXPECT_EQ(again.err, "0 files converted, 1 already in form\n");
  EXPECT_EQ(Run("-i -q" + names).err, "vesprel-convert: cannot open 'missing.txt': No such file or directory\n");

  std::string many;
  for (int i = 0; i < 1200; ++i) {
    const std::string name = "e" + std::to_string(i);
    WriteFile(dir / name, "");
    many += name + '\0';
  }
  const ShellResult thousands = Run("--check --files0-from=-", many);
  EXPECT_EQ(thousands.exit_code, 0);
  EXPECT_EQ(thousands.err, "0 files would be changed, 1,200 already in form\n");
  WriteStartFiles();
  const ShellResult one = Run("--check cr.txt");
  EXPECT_EQ(one.err, "1 file would be changed\n");
}

// On a terminal the progress line stands below the listing: erased for each
// name once it has shown, drawn again below it at the next of its few updates
// a second, erased at the end; the names listed there are shown escaped. The
// reads of the second and third files are held back for a second and a half
// each (strace) to make the run that long.
TEST_F(CiBatchTest, TheProgressLineStaysBelowTheListingOnATerminal) {
  if (!HaveTool("strace") || !HaveTool("script")) GTEST_SKIP() << "needs strace and script";
  const std::string escape_name = "e\033[1m.txt";
  WriteFile(dir / escape_name, "e\n");
  const std::string traced = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                             "strace -f -qq -o /dev/null -P " + dir / "cr.txt" + " -P '" + dir / escape_name +
                             "' -e trace=pread64 -e inject=pread64:delay_enter=1500000:when=1+ " + kConvert;
  const ShellResult result = RunShell("cd " + dir.path() + " && script -qec \"" + traced +
                                      " --check -q -j 1 lf.txt cr.txt '" + escape_name + "' 2>&1\" /dev/null");
  EXPECT_EQ(result.exit_code, 1) << result.out;
  const std::string progress = "\r\033[Kvesprel-convert: ";
  const std::size_t first_drawn = result.out.find(progress);
  ASSERT_NE(first_drawn, std::string::npos) << result.out;
  EXPECT_EQ(result.out.substr(0, first_drawn), "lf.txt\r\n");
  const std::size_t second_name = result.out.find("cr.txt\r\n", first_drawn);
  ASSERT_NE(second_name, std::string::npos) << result.out;
  EXPECT_TRUE(result.out.substr(second_name + 8).starts_with(progress)) << "not drawn again: " << result.out;
  const std::string escaped = "'e'$'\\033''[1m.txt'\r\n";
  EXPECT_NE(result.out.find(escaped), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with("\r\033[K") || result.out.ends_with(escaped))
      << "not erased at the end: " << result.out;
}

}  // namespace
