// vesprel-convert -i and --check on many files: what each kind of file
// becomes, what is printed where, the exit status, files left untouched down
// to their inode and times, and the same bytes as one file at a time.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

// What a test needs to tell that a file was not written: the same inode,
// the same modification and change times.
struct Stamp {
  ino_t inode = 0;
  timespec modified{}, changed{};
  friend bool operator==(const Stamp& a, const Stamp& b) {
    return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec && a.changed.tv_sec == b.changed.tv_sec &&
           a.changed.tv_nsec == b.changed.tv_nsec;
  }
};

Stamp StampOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_ino, info.st_mtim, info.st_ctim};
}

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

struct TableFile {
  const char* name;
  std::string content;
  std::string converted;  // after -i; "" where it must not change
  int lines;              // the count -i prints; 0 where it prints none
};

// The files every test below starts from. The UTF-16 file is text (its mark
// says so), whatever its conversion gives.
const std::vector<TableFile>& Table() {
  static const std::vector<TableFile> table = {
      {"lf.txt", "int a;\n  b();  \n", "int a;\r\n  b();\r\n", 2},
      {"crlf blanks.txt", "x \t\r\n\r\ny\f\r\n", "x\r\n\r\ny\r\n", 3},
      {"lone-cr.txt", "a\rb", "a\r\nb\r\n", 2},
      {"in-form.txt", "a\r\n\r\n b\r\n", "", 0},
      {"-dash.txt", "d\n", "d\r\n", 1},
      {"binary.dat", std::string("PK\3\4\0\0 \n", 8), "", 0},
  };
  return table;
}

class BatchCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const TableFile& file : Table()) WriteFile(dir / file.name, file.content);
  }

  ShellResult Run(const std::string& arguments, const std::string& input = "") {
    return RunShell("cd " + dir.path() + " && " + kConvert + " " + arguments, input);
  }

  // Every table file, in table order, after "--" for the one that begins with "-".
  static std::string AllNames() {
    std::string names = "--";
    for (const TableFile& file : Table()) names += " " + Quoted(file.name);
    return names;
  }

  ScratchDir dir;
};

TEST_F(BatchCommandTest, CheckListsWhatWouldChangeAndWritesNothing) {
  std::vector<Stamp> before;
  for (const TableFile& file : Table()) before.push_back(StampOf(dir / file.name));

  const ShellResult result = Run("--check " + AllNames());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "lf.txt\ncrlf blanks.txt\nlone-cr.txt\n-dash.txt\n");
  EXPECT_EQ(result.err, "vesprel-convert: skipping 'binary.dat': binary file (--force checks it)\n"
                        "4 files would be changed, 1 already in form, 1 skipped as binary\n");
  for (std::size_t i = 0; i < Table().size(); ++i) {
    EXPECT_EQ(ReadFile(dir / Table()[i].name), Table()[i].content) << Table()[i].name;
    EXPECT_TRUE(StampOf(dir / Table()[i].name) == before[i]) << Table()[i].name;
  }

  const ShellResult in_form = Run("--check in-form.txt binary.dat -q");
  EXPECT_EQ(in_form.exit_code, 0);
  EXPECT_EQ(in_form.out + in_form.err, "");
}

TEST_F(BatchCommandTest, CheckSaysTwoWhenAFileCannotBeReadEvenIfOthersWouldChange) {
  const ShellResult result = Run("--check lf.txt missing.txt in-form.txt");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "lf.txt\n");
  EXPECT_EQ(result.err, "vesprel-convert: cannot open 'missing.txt': No such file or directory\n"
                        "1 file would be changed, 1 already in form, 1 failed\n");
}

TEST_F(BatchCommandTest, InPlaceConvertsEachFileAndLeavesTheOthersUntouched) {
  const Stamp in_form = StampOf(dir / "in-form.txt");
  const Stamp binary = StampOf(dir / "binary.dat");
  const ShellResult result = Run("-i " + AllNames());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::string expected_out;
  for (const TableFile& file : Table()) {
    const std::string path = dir / file.name;
    EXPECT_EQ(ReadFile(path), file.converted.empty() ? file.content : file.converted) << file.name;
    if (file.lines > 0) expected_out += std::string(file.name) + ": Total Lines Processed = " + std::to_string(file.lines) + "\n";
  }
  EXPECT_EQ(result.out, expected_out);
  EXPECT_EQ(result.err, "vesprel-convert: skipping 'binary.dat': binary file (--force converts it)\n"
                        "4 files converted, 1 already in form, 1 skipped as binary\n");
  EXPECT_TRUE(StampOf(dir / "in-form.txt") == in_form);
  EXPECT_TRUE(StampOf(dir / "binary.dat") == binary);
  EXPECT_EQ(dir.Entries().size(), Table().size()) << "a temporary file was left";

  const ShellResult again = Run("-i -q " + AllNames());
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.out + again.err, "");
}

TEST_F(BatchCommandTest, ForceTakesBinaryFilesToo) {
  const ShellResult check = Run("--check --force binary.dat");
  EXPECT_EQ(check.exit_code, 1);
  EXPECT_EQ(check.out, "binary.dat\n");
  const ShellResult convert = Run("-i --force binary.dat");
  EXPECT_EQ(convert.exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "binary.dat"), std::string("PK\3\4\0\0\r\n", 8));
}

// Text behind a 16- or 32-bit byte-order mark is never taken for binary,
// and --check and -i agree with what the two-name form makes of it, however
// the core converts such text.
TEST_F(BatchCommandTest, TextInLargerUnitsIsCheckedAsTheCoreConvertsIt) {
  const std::string marks[] = {"\xFF\xFE", "\xFE\xFF", std::string("\xFF\xFE\0\0", 4), std::string("\0\0\xFE\xFF", 4)};
  const std::string bodies[] = {std::string("a\0\r\0\n\0", 6), std::string("\0a\0\r\0\n", 6), "a\r\n",
                                std::string("a\0 \0\n\0", 6)};
  for (const std::string& mark : marks) {
    for (const std::string& body : bodies) {
      const std::string text = mark + body;
      WriteFile(dir / "units.txt", text);
      ASSERT_EQ(Run("units.txt alone.txt").exit_code, 0);
      const std::string alone = ReadFile(dir / "alone.txt");
      const ShellResult check = Run("--check -q units.txt");
      EXPECT_EQ(check.err, "") << testing::PrintToString(text);
      EXPECT_EQ(check.out, alone != text ? "units.txt\n" : "") << testing::PrintToString(text);
      EXPECT_EQ(check.exit_code, alone != text ? 1 : 0);
      EXPECT_EQ(Run("-i -q units.txt").exit_code, 0);
      EXPECT_EQ(ReadFile(dir / "units.txt"), alone) << testing::PrintToString(text);
    }
  }
}

TEST_F(BatchCommandTest, KeepDateGivesTheConvertedFileItsOldTime) {
  const timespec old_times[2] = {{1000000000, 0}, {1000000000, 123}};
  for (const char* name : {"lf.txt", "lone-cr.txt"}) {
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), old_times, 0), 0);
  }
  EXPECT_EQ(Run("-i -k lf.txt").exit_code, 0);
  EXPECT_EQ(Run("-i lone-cr.txt").exit_code, 0);
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "int a;\r\n  b();\r\n");
  const Stamp kept = StampOf(dir / "lf.txt");
  EXPECT_EQ(kept.modified.tv_sec, 1000000000);
  EXPECT_EQ(kept.modified.tv_nsec, 123);
  EXPECT_GT(StampOf(dir / "lone-cr.txt").modified.tv_sec, 1000000000);
}

TEST_F(BatchCommandTest, ReadsNulSeparatedNamesFromAFileOrStandardInput) {
  WriteFile(dir / "line\nbreak.txt", "n\n");
  const std::string list = std::string("lf.txt\0-dash.txt\0line\nbreak.txt", 31);
  WriteFile(dir / "list", list);
  const ShellResult from_file = Run("--check --files0-from=list");
  EXPECT_EQ(from_file.exit_code, 1);
  EXPECT_EQ(from_file.out, "lf.txt\n-dash.txt\nline\nbreak.txt\n");

  const ShellResult from_stdin = Run("-i -q --files0-from -", list + '\0');
  EXPECT_EQ(from_stdin.exit_code, 0) << from_stdin.err;
  EXPECT_EQ(ReadFile(dir / "line\nbreak.txt"), "n\r\n");
  EXPECT_EQ(ReadFile(dir / "-dash.txt"), "d\r\n");

  const ShellResult no_list = Run("-i --files0-from=nowhere");
  EXPECT_EQ(no_list.exit_code, 2);
  EXPECT_EQ(no_list.err, "vesprel-convert: cannot open 'nowhere': No such file or directory\n");
}

TEST_F(BatchCommandTest, GoesOnPastFailuresAndExitsWithTwo) {
  const ActingUser& user = kNobody;
  if (const std::string why = user.Unavailable(); !why.empty()) GTEST_SKIP() << why;
  const RunnableCommand command(kConvert);
  WriteFile(dir / "secret.txt", "s\n");
  ::chmod((dir / "secret.txt").c_str(), 0600);  // root's: nobody cannot read it
  ::mkdir((dir / "locked").c_str(), 0755);       // nobody may not write here
  WriteFile(dir / "locked/theirs.txt", "t\n");
  ::chmod((dir / "locked/theirs.txt").c_str(), 0644);
  ::chmod((dir / "lf.txt").c_str(), 0666);
  ::chmod((dir / "lone-cr.txt").c_str(), 0666);

  const std::string run_as = "setpriv --reuid=65534 --regid=65534 --clear-groups " + command.path();
  const ShellResult result = RunShell("cd " + dir.path() + " && " + run_as +
                                      " -i -q lf.txt secret.txt locked/theirs.txt missing.txt lone-cr.txt");
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vesprel-convert: cannot open 'secret.txt': Permission denied\n"
            "vesprel-convert: cannot create 'locked/theirs.txt': Permission denied\n"
            "vesprel-convert: cannot open 'missing.txt': No such file or directory\n");
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "int a;\r\n  b();\r\n");
  EXPECT_EQ(ReadFile(dir / "lone-cr.txt"), "a\r\nb\r\n");
  EXPECT_EQ(ReadFile(dir / "locked/theirs.txt"), "t\n");

  const ShellResult check = RunShell("cd " + dir.path() + " && " + run_as + " --check -q secret.txt in-form.txt");
  EXPECT_EQ(check.exit_code, 2);
  EXPECT_EQ(check.err, "vesprel-convert: cannot open 'secret.txt': Permission denied\n");
}

TEST_F(BatchCommandTest, SkipsAFifoWithoutWaitingForAWriter) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  const ShellResult result = Run("-i fifo lf.txt");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "vesprel-convert: skipping 'fifo': not a regular file\n"
                        "1 file converted, 1 skipped as not regular\n");
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "int a;\r\n  b();\r\n");
}

// One line for what is wrong, one for where to read more.
TEST_F(BatchCommandTest, RejectsWrongCallsInOneLineAndExit64) {
  for (const char* arguments : {"-i", "--check", "-i --check lf.txt", "-k lf.txt out.txt", "-q lf.txt out.txt",
                                "-i -j 0 lf.txt", "-i -j lf.txt", "-i --files0-from=list lf.txt",
                                "--check -k lf.txt", "-i -x lf.txt", "--in-place=1 lf.txt", "-z lf.txt out.txt",
                                "--exit-code lf.txt out.txt", "-v lf.txt out.txt", "--check -v -z lf.txt"}) {
    const ShellResult result = Run(arguments);
    EXPECT_EQ(result.exit_code, 64) << arguments;
    EXPECT_TRUE(result.err.starts_with("vesprel-convert: ")) << arguments << ": " << result.err;
    EXPECT_TRUE(result.err.ends_with("\nTry 'vesprel-convert --help' for more information.\n")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
  }
}

TEST_F(BatchCommandTest, HelpDescribesTheBatchFormsAndTheEndOfOptions) {
  const ShellResult help = Run("--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* mention : {"--in-place", "--check", "--force", "--keep-date", "--quiet", "--zero", "--exit-code",
                              "--jobs", "--files0-from", "  --  ", "Exit status"}) {
    EXPECT_NE(help.out.find(mention), std::string::npos) << mention;
  }
}

// Random text of every kind of line end, blanks, NUL bytes and lengths, some
// of it already in form and some past the check's reads, on as many threads as
// asked: each file comes out as the byte-at-a-time rules say, as converting
// it alone gives, and the lines printed keep the order given.
TEST_F(BatchCommandTest, ManyFilesGiveTheSameBytesAsOneAtATime) {
  std::mt19937 random(20261217);
  const std::string alphabet("ab \t\r\n\r\n\f\v{};\0", 14);
  std::vector<std::string> names, contents;
  for (int i = 0; i < 48; ++i) {
    const std::size_t size = i % 8 == 7 ? 150000 + random() % 200000 : random() % 3000;
    std::string text;
    for (std::size_t j = 0; j < size; ++j) text += alphabet[random() % alphabet.size()];
    if (i % 3 == 0) text = ConvertByteAtATime(text).output;  // already in form
    names.push_back("f" + std::to_string(i) + ".txt");
    contents.push_back(text);
    WriteFile(dir / names.back(), text);
    WriteFile(dir / ("alone-" + names.back()), text);
  }
  std::string arguments, expected_out, expected_check;
  std::vector<std::string> expected_bytes;
  for (std::size_t i = 0; i < names.size(); ++i) {
    arguments += " " + names[i];
    const ModelResult model = ConvertByteAtATime(contents[i]);
    expected_bytes.push_back(model.output);
    if (model.output != contents[i]) {
      expected_out += names[i] + ": Total Lines Processed = " + std::to_string(model.line_count) + "\n";
      expected_check += names[i] + "\n";
    }
  }
  const ShellResult check = Run("--check --force -j 3" + arguments);
  const ShellResult batch = Run("-i --force -j 5" + arguments);
  EXPECT_EQ(batch.exit_code, 0) << batch.err;
  EXPECT_EQ(batch.out, expected_out);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string alone = "alone-" + names[i];
    ASSERT_EQ(Run(alone + " " + alone).exit_code, 0);
    const std::string converted = ReadFile(dir / names[i]);
    EXPECT_EQ(converted, ReadFile(dir / alone)) << names[i];
    EXPECT_EQ(converted, expected_bytes[i]) << names[i];
  }
  EXPECT_EQ(check.out, expected_check);
  EXPECT_EQ(check.exit_code, expected_check.empty() ? 0 : 1);
}

// On a terminal a run that lasts over a second shows its progress on
// standard error and erases it at the end; elsewhere it shows nothing. The flush of the converted file
// is held back for a second and a half (strace) to make the run that long: the
// one flush of the file system that the converted copies wait for.
TEST_F(BatchCommandTest, ShowsAndErasesAProgressLineOnATerminal) {
  if (!HaveTool("strace") || !HaveTool("script")) GTEST_SKIP() << "needs strace and script";
  // The leak checker of a sanitizer build cannot work under strace.
  const std::string traced = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
                             "strace -f -qq -o /dev/null -e inject=syncfs:delay_enter=1500000:when=1 " + kConvert;
  const ShellResult result = RunShell("cd " + dir.path() + " && script -qec \"" + traced +
                                      " -i -q lf.txt 2>&1\" /dev/null");
  EXPECT_EQ(result.exit_code, 0) << result.out;
  EXPECT_NE(result.out.find("\r\033[Kvesprel-convert: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(" of 1 files, "), std::string::npos) << result.out;
  EXPECT_TRUE(result.out.ends_with("\r\033[K")) << "not erased at the end: " << result.out;
  EXPECT_EQ(ReadFile(dir / "lf.txt"), "int a;\r\n  b();\r\n");

  // As long a run into a file shows nothing.
  const ShellResult into_file = RunShell("cd " + dir.path() + " && " + traced + " -i -q lone-cr.txt");
  EXPECT_EQ(into_file.exit_code, 0);
  EXPECT_EQ(into_file.err, "");
  EXPECT_EQ(ReadFile(dir / "lone-cr.txt"), "a\r\nb\r\n");
}

}  // namespace
