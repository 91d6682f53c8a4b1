// A file converted into itself is changed by a program that takes no lock
// (a shell's >>, a logger, an editor writing in place) at the last steps of
// the commit: the flush of the converted copy, the reservation of room, the
// exchange of names. The conversion stands paused at that call (gdb) while
// the change is made. Nothing the other program wrote is lost: the
// conversion fails, the changed file stays, and the converted copy is kept
// and named. After the commit, -k puts the old times on through descriptors
// only: a link swapped in for the name then leads nothing anywhere.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "KeptCopy.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TreeContent.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

constexpr char kOld[] = "one  \ntwo\n";
constexpr char kConverted[] = "one\r\ntwo\r\n";
constexpr char kOneFile[] = "printf 'one  \\ntwo\\n' >f.txt";
// A second hard link: the file is written over in place.
constexpr char kTwoLinks[] = "printf 'one  \\ntwo\\n' >f.txt && ln f.txt g.txt";
// Run by gdb's shell command, inside single quotes.
constexpr char kAppend[] = "printf \"more\\n\" >>f.txt";
// Written over with text of the same size: only the times can tell.
constexpr char kSameSize[] = "printf \"ONE  \\nTWO\\n\" 1<>f.txt";
constexpr char kChanged[] = "the file was changed by another program";

// vesprel-convert run under gdb, stopped at the first call of `pause`
// (any libc wrapper), where `midway` runs; then it goes on to its end.
ShellResult RunPausedAt(const std::string& in_dir, const std::string& pause, const std::string& midway,
                        const std::string& arguments) {
  // The leak checker cannot run under a debugger.
  const std::string gdb = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 timeout 120 gdb -q -batch ";
  return RunShell(in_dir + gdb + "-ex 'set breakpoint pending on' -ex 'break " + pause + "' -ex run -ex 'shell " +
                  midway + "' -ex delete -ex continue --args " + kConvert + " " + arguments);
}

time_t SecondsOf(const std::string& date) { return std::stoll(RunShell("date -d " + date + " +%s").out); }

// The program's exit status as gdb tells it ("exited normally", "exited
// with code 04"); -1 when it did not exit.
int ExitStatusIn(const std::string& gdb_output) {
  if (gdb_output.find("exited normally") != std::string::npos) return 0;
  const std::string coded = "exited with code ";
  const std::size_t at = gdb_output.find(coded);
  return at == std::string::npos ? -1 : std::stoi(gdb_output.substr(at + coded.size()), nullptr, 8);
}

bool GdbRuns() { return HaveTool("gdb") && RunShell("gdb -q -batch -ex run --args true").exit_code == 0; }

struct LateChange {
  const char* what;
  std::string setup;
  std::string arguments;
  std::string pause;   // the call the conversion stands at
  std::string midway;  // another program's change meanwhile
  int exit_code;
  TreeMap tree;        // every file afterwards, but the kept copy
};

void PrintTo(const LateChange& change, std::ostream* os) { *os << change.what; }

const TreeMap kAppended = {{"f.txt", std::string(kOld) + "more\n"}};
const TreeMap kAppendedTwoLinks = {{"f.txt", std::string(kOld) + "more\n"}, {"g.txt", std::string(kOld) + "more\n"}};
const TreeMap kSameSizeTwoLinks = {{"f.txt", "ONE  \nTWO\n"}, {"g.txt", "ONE  \nTWO\n"}};

const LateChange kLateChanges[] = {
    // By rename: the exchange of names is the last step, and the look after it.
    {"TwoNamesAppendAtTheExchange", kOneFile, "f.txt f.txt", "renameat2", kAppend, 4, kAppended},
    {"InPlaceAppendAtTheExchange", kOneFile, "-i f.txt", "renameat2", kAppend, 2, kAppended},
    {"TwoNamesSameSizeAtTheExchange", kOneFile, "f.txt f.txt", "renameat2", kSameSize, 4,
     {{"f.txt", "ONE  \nTWO\n"}}},
    {"TwoNamesAppendAtTheFlush", kOneFile, "f.txt f.txt", "fsync", kAppend, 4, kAppended},
    // In place: the look comes after the copy's flush, just before the first byte.
    {"TwoNamesWrittenOverAppendAtTheFlush", kTwoLinks, "f.txt f.txt", "fsync", kAppend, 4, kAppendedTwoLinks},
    {"InPlaceWrittenOverAppendAtTheFlush", kTwoLinks, "-i f.txt", "fsync", kAppend, 2, kAppendedTwoLinks},
    {"InPlaceWrittenOverSameSizeAtTheFlush", kTwoLinks, "-i f.txt", "fsync", kSameSize, 2, kSameSizeTwoLinks},
    {"TwoNamesWrittenOverAppendAtTheReservation", kTwoLinks, "f.txt f.txt", "fallocate", kAppend, 4,
     kAppendedTwoLinks},
    {"InPlaceWrittenOverAppendAtTheReservation", kTwoLinks, "-i f.txt", "fallocate", kAppend, 2, kAppendedTwoLinks},
};

class LastCheckTest : public testing::TestWithParam<LateChange> {
 protected:
  ScratchDir dir;
};

TEST_P(LastCheckTest, AChangeBeforeTheNameChangesIsNeverLost) {
  const LateChange& change = GetParam();
  if (!GdbRuns()) GTEST_SKIP() << "gdb cannot run programs here";
  const std::string in_dir = "cd " + dir.path() + " && ";
  ASSERT_EQ(RunShell(in_dir + change.setup).exit_code, 0);
  const ShellResult result = RunPausedAt(in_dir, change.pause, change.midway, change.arguments);
  EXPECT_EQ(ExitStatusIn(result.out), change.exit_code) << result.out << result.err;
  EXPECT_NE(result.err.find(std::string("cannot write 'f.txt': ") + kChanged), std::string::npos) << result.err;
  const std::string kept = KeptCopyIn(result.err);
  ASSERT_NE(kept, "") << result.err;
  EXPECT_EQ(ReadFile(kept), kConverted);
  struct stat info {};
  ASSERT_EQ(::stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  TreeMap tree = TreeContent(dir.path());
  tree.erase(std::filesystem::path(kept).lexically_relative(dir.path()).string());
  EXPECT_EQ(tree, change.tree);
}

INSTANTIATE_TEST_SUITE_P(BothRoutes, LastCheckTest, testing::ValuesIn(kLateChanges),
                         [](const testing::TestParamInfo<LateChange>& info) { return info.param.what; });

// The name swapped for a link to a root-only file just after the commit
// (while the old file's name is removed): the old times go on the converted
// file, and the root-only file keeps its own.
TEST(KeptTimesTest, GoOnTheConvertedFileNeverThroughItsName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to convert another user's file";
  if (!GdbRuns()) GTEST_SKIP() << "gdb cannot run programs here";
  ScratchDir dir;
  const std::string in_dir = "cd " + dir.path() + " && ";
  ASSERT_EQ(RunShell(in_dir + "mkdir -m 777 shared && printf 'one  \\ntwo\\n' >shared/f.txt && "
                              "chown 65534 shared/f.txt && touch -d 2002-02-02 shared/f.txt && "
                              "printf 'root only\\n' >secret && chmod 600 secret && touch -d 2001-01-01 secret")
                .exit_code,
            0);
  const std::string swap =
      "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c \"mv shared/f.txt shared/f.new && "
      "ln -s ../secret shared/f.txt\"";
  const ShellResult result = RunPausedAt(in_dir, "unlinkat", swap, "-i -k shared/f.txt");
  EXPECT_EQ(ExitStatusIn(result.out), 0) << result.out << result.err;
  EXPECT_NE(result.out.find("shared/f.txt: Total Lines Processed = 2"), std::string::npos) << result.out;
  struct stat secret {}, converted {};
  ASSERT_EQ(::stat((dir / "secret").c_str(), &secret), 0);
  ASSERT_EQ(::stat((dir / "shared/f.new").c_str(), &converted), 0);
  EXPECT_EQ(ReadFile(dir / "secret"), "root only\n");
  EXPECT_EQ(ReadFile(dir / "shared/f.new"), kConverted);
  EXPECT_EQ(secret.st_mtime, SecondsOf("2001-01-01"));
  EXPECT_EQ(converted.st_mtime, SecondsOf("2002-02-02"));
}

}  // namespace
