// The vesprel-convert command: exit codes, what it prints where, and "-" for
// standard input and output.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

// Runs the built command through a shell inside a scratch folder and compares its exit status,
// standard output and standard error separately. GoogleTest builds a new fixture for each test, so
// files pass from one run to the next only within a test. Failures that differ just in arguments,
// status and report form a table, which feeds one parameterized test built on the same fixture.
const std::string kConvert = VESPREL_CONVERT_PATH;
const std::string kUsageLine = "Usage: vesprel-convert [--] INPUT OUTPUT\n";

class ConvertCommandTest : public testing::Test {
 protected:
  // The arguments are pasted unquoted into the shell line, so a case can carry a redirection such
  // as >/dev/full. The cd comes first, so names in the arguments are relative to the scratch
  // folder, and so would be a relative kConvert.
  ShellResult Run(const std::string& arguments, const std::string& input = "") {
    return RunShell("cd " + dir.path() + " && " + kConvert + " " + arguments, input);
  }

  ScratchDir dir;
};

TEST_F(ConvertCommandTest, PrintsTheLineCountOnSuccess) {
  // The blank before the line end goes, \r\n counts as one end, and the unended "b" still counts
  // and gains an end: 2 lines.
  WriteFile(dir / "in.txt", "a \r\nb");
  const ShellResult result = Run("in.txt out.txt");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "Total Lines Processed = 2\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(dir / "out.txt"), "a\r\nb\r\n");
}

struct CommandFailure {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* what;
  std::string arguments;
  int exit_code;
  // Without its last newline, which the test adds before comparing the whole of standard error.
  std::string report;
};

// GoogleTest finds this by argument type and shows the case's name instead of dumping the struct's
// bytes.
void PrintTo(const CommandFailure& param, std::ostream* os) { *os << param.what; }

class CommandFailureTest : public ConvertCommandTest,
                           public testing::WithParamInterface<CommandFailure> {};

TEST_P(CommandFailureTest, PrintsTheReportOnStandardErrorAndExitsWithItsCode) {
  WriteFile(dir / "in.txt", "a\n");
  const ShellResult result = Run(GetParam().arguments);
  EXPECT_EQ(result.exit_code, GetParam().exit_code);
  EXPECT_EQ(result.err, GetParam().report + "\n");
  EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    ConvertCommand, CommandFailureTest,
    testing::Values(
        CommandFailure{"MissingInput", "missing.txt out.txt", 1,
                       "Can NOT Open Input File\n"
                       "vesprel-convert: cannot open 'missing.txt': No such file or directory"},
        CommandFailure{"DirectoryAsInput", ". out.txt", 1,
                       "Can NOT Open Input File\nvesprel-convert: cannot open '.': Is a directory"},
        CommandFailure{"MissingDirectory", "in.txt none/out.txt", 2,
                       "Can NOT Create Output File\n"
                       "vesprel-convert: cannot create 'none/out.txt': No such file or directory"},
        CommandFailure{"DiskFull", "in.txt /dev/full", 4,
                       "Can NOT Write Output File\n"
                       "vesprel-convert: cannot write '/dev/full': No space left on device"},
        CommandFailure{"DiskFullOnStdout", "in.txt - >/dev/full", 4,
                       "Can NOT Write Output File\n"
                       "vesprel-convert: cannot write 'standard output': No space left on device"},
        // The conversion is done, but the count cannot be told where it is read.
        CommandFailure{"ReportToAFullStandardOutput", "in.txt out.txt >/dev/full", 4,
                       "vesprel-convert: cannot write standard output: No space left on device"},
        CommandFailure{"MissingInputToStdout", "missing.txt -", 1,
                       "Can NOT Open Input File\n"
                       "vesprel-convert: cannot open 'missing.txt': No such file or directory"}),
    [](const testing::TestParamInfo<CommandFailure>& info) { return info.param.what; });

// One line for what is wrong, one for where to read more.
TEST_F(ConvertCommandTest, RejectsAWrongCallInOneLineAndExit64) {
  // No in.txt is written here: status 64 rather than 1 shows that a wrong call is turned down
  // before any input is opened.
  for (const char* arguments : {"", "in.txt", "a b c", "-x in.txt out.txt", "--bogus", "--help x"}) {
    const ShellResult result = Run(arguments);
    EXPECT_EQ(result.exit_code, 64) << arguments;
    EXPECT_TRUE(result.err.starts_with("vesprel-convert: ")) << arguments << ": " << result.err;
    EXPECT_TRUE(result.err.ends_with("\nTry 'vesprel-convert --help' for more information.\n")) << result.err;
    // Together with the fixed start and end above, two newlines leave room for exactly one line of
    // complaint.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
    EXPECT_EQ(result.out, "") << arguments;
  }
}

// A name or an option with a quote, a line end or an escape sequence in it is
// shown quoted and escaped as the shell reads it back, never as bytes a
// terminal acts on: the same line the window shows for the same failure.
TEST_F(ConvertCommandTest, ShowsNamesAndOptionsAsTheShellReadsThemBack) {
  const ShellResult missing = Run("\"$(printf 'it\\047s\\n\\033[31m.txt')\" out.txt");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "Can NOT Open Input File\n"
                         "vesprel-convert: cannot open 'it'\\''s'$'\\n\\033''[31m.txt': No such file or directory\n");
  const ShellResult option = Run("\"$(printf -- '--\\033[2J')\" in.txt out.txt");
  EXPECT_EQ(option.exit_code, 64);
  EXPECT_TRUE(option.err.starts_with("vesprel-convert: unknown option '--'$'\\033''[2J'\n")) << option.err;
}

TEST_F(ConvertCommandTest, AnswersHelpAndVersion) {
  const ShellResult help = Run("--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind(kUsageLine, 0), 0u);
  const ShellResult version = Run("--version");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("vesprel-convert ", 0), 0u);

  // A help or version text that cannot be written is no success.
  for (const char* asked : {"--help", "--version"}) {
    const ShellResult full = Run(std::string(asked) + " > /dev/full");
    EXPECT_EQ(full.exit_code, 1) << asked;
    EXPECT_EQ(full.err, "vesprel-convert: cannot write standard output: No space left on device\n") << asked;
  }
}

TEST_F(ConvertCommandTest, ReadsStandardInputAndWritesStandardOutput) {
  const ShellResult into_file = Run("- out.txt", "x\t\ny");
  EXPECT_EQ(into_file.exit_code, 0);
  EXPECT_EQ(into_file.out, "Total Lines Processed = 2\n");
  EXPECT_EQ(ReadFile(dir / "out.txt"), "x\r\ny\r\n");

  // The converted bytes own standard output; the count goes to standard error.
  const ShellResult from_file = Run("out.txt -");
  // Reads the out.txt that the run above wrote, so the order matters; text already in form comes
  // through unchanged.
  EXPECT_EQ(from_file.exit_code, 0);
  EXPECT_EQ(from_file.out, "x\r\ny\r\n");
  EXPECT_EQ(from_file.err, "Total Lines Processed = 2\n");

  // Each lone \r ends a line, so the input holds "a ", an empty line and "b": 3 lines.
  const ShellResult through = Run("- -", "a \r\rb");
  EXPECT_EQ(through.exit_code, 0);
  EXPECT_EQ(through.out, "a\r\n\r\nb\r\n");
  EXPECT_EQ(through.err, "Total Lines Processed = 3\n");
}

// Standard descriptors closed at the start (as some job runners start
// programs) stand for /dev/null: no file the program opens takes their
// numbers, so the input is not closed as standard input, nor the report
// written into a file.
TEST_F(ConvertCommandTest, WorksWithStandardDescriptorsClosed) {
  struct Closed {
    std::string arguments;
    std::string out;
    std::string converted;  // out.txt afterwards
  };
  const Closed cases[] = {
      {"in.txt out.txt <&-", "Total Lines Processed = 2\n", "a\r\nb\r\n"},
      {"in.txt out.txt >&-", "", "a\r\nb\r\n"},
      {"in.txt out.txt 2>&-", "Total Lines Processed = 2\n", "a\r\nb\r\n"},
      {"in.txt out.txt <&- >&- 2>&-", "", "a\r\nb\r\n"},
      {"- out.txt <&-", "Total Lines Processed = 0\n", ""},
      {"-i -q out.txt <&-", "", "a\r\nb\r\n"},
  };
  for (const Closed& closed : cases) {
    SCOPED_TRACE(closed.arguments);
    WriteFile(dir / "in.txt", "a \nb\n");
    WriteFile(dir / "out.txt", closed.arguments.starts_with("-i") ? "a \nb\n" : "old\n");
    const ShellResult result = Run(closed.arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, closed.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(dir / "out.txt"), closed.converted);
    EXPECT_EQ(ReadFile(dir / "in.txt"), "a \nb\n");
  }
}

TEST_F(ConvertCommandTest, TakesNamesThatBeginWithADashAfterTwoDashes) {
  WriteFile(dir / "-in.txt", "a\n");
  // Without the two dashes, -in.txt would be read as an option.
  const ShellResult result = Run("-- -in.txt -out.txt");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(dir / "-out.txt"), "a\r\n");
}

}  // namespace
