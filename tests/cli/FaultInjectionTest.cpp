// What needs another process: failures injected with strace (a read error
// part-way, writing over a target in place that fails), the order of the
// flushes and the rename seen through strace, an ordinary user who may not
// write (setpriv to nobody), and a file size limit. Each runs the
// vesprel-convert command.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>
#include <string>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

using Names = std::set<std::string>;

const std::string kConvert = VESPREL_CONVERT_PATH;

class FaultInjectionTest : public testing::Test {
 protected:
  ScratchDir dir;
  const std::string in = dir / "in.txt";
  const std::string out = dir / "out.txt";
};

TEST_F(FaultInjectionTest, AReadErrorPartWayIsReportedAndKeepsTheOldOutput) {
  const std::string strace = StracePrefix();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  WriteFile(in, std::string(3 << 20, 'x'));  // several reads of 1 MiB: the second fails
  WriteFile(out, "kept");
  const ShellResult result = RunShell(strace + "-o /dev/null -P " + in +
                                      " -e trace=read -e inject=read:error=EIO:when=2 " + kConvert + " " + in +
                                      " " + out);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err, "Can NOT Read Input File\nvesprel-convert: cannot read '" + in + "': Input/output error\n");
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

// The names of the system calls in an strace log, in order ("rename" for
// every kind of rename).
std::vector<std::string> CallsIn(const std::string& log) {
  std::vector<std::string> calls;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of("0123456789 ");
    const std::size_t paren = line.find('(', start);
    if (start == std::string::npos || paren == std::string::npos) continue;
    std::string name = line.substr(start, paren - start);
    if (name.rfind("rename", 0) == 0) name = "rename";
    calls.push_back(name);
  }
  return calls;
}

bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
  auto at = calls.begin();
  for (const std::string& call : wanted) {
    at = std::find(at, calls.end(), call);
    if (at == calls.end()) return false;
    ++at;
  }
  return true;
}

struct FlushCase {
  const char* what;
  int links;  // of the existing output; 0: there is none
  std::vector<std::string> order;
};

void PrintTo(const FlushCase& param, std::ostream* os) { *os << param.what; }

class FlushOrderTest : public FaultInjectionTest, public testing::WithParamInterface<FlushCase> {};

// The new content is on the disk before it takes the target's place, and the
// directory after; in place, the room is reserved, then the converted copy is
// named and on the disk, before the first byte.
TEST_P(FlushOrderTest, FlushesBeforeTheOutputTakesItsPlace) {
  const std::string strace = StracePrefix();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  WriteFile(in, std::string(100000, 'x') + "\n");
  if (GetParam().links > 0) WriteFile(out, "kept");
  if (GetParam().links > 1) ::link(out.c_str(), (dir / "other.txt").c_str());
  const std::string log = dir / "strace.log";
  const ShellResult result = RunShell(
      strace + "-f -o " + log +
      " -e trace=write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,link,linkat,fallocate,ftruncate " +
      kConvert + " " + in + " " + out);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::vector<std::string> calls = CallsIn(ReadFile(log));
  EXPECT_TRUE(InOrder(calls, GetParam().order)) << ReadFile(log);
  EXPECT_EQ(ReadFile(out), std::string(100000, 'x') + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    FaultInjection, FlushOrderTest,
    testing::Values(FlushCase{"Replaced", 1, {"write", "fsync", "linkat", "rename", "fsync"}},
                    FlushCase{"New", 0, {"write", "fsync", "linkat", "fsync"}},
                    // The copy has a name and is flushed, with its directory, after
                    // the room is reserved and before the target's first byte changes.
                    FlushCase{"InPlace", 2,
                              {"write", "linkat", "fallocate", "fsync", "fsync", "pwrite64", "ftruncate", "fsync"}}),
    [](const testing::TestParamInfo<FlushCase>& info) { return info.param.what; });

// Writing over a target in place fails or is killed: before a byte of it
// changed (no room), or part-way, when the converted copy is kept and named.
struct InPlaceFailure {
  const char* what;
  std::string injection;
  int exit_code;  // 128 + the signal when the program is killed
  bool target_damaged;
};

void PrintTo(const InPlaceFailure& param, std::ostream* os) { *os << param.what; }

class InPlaceFailureTest : public FaultInjectionTest,
                           public testing::WithParamInterface<InPlaceFailure> {};

TEST_P(InPlaceFailureTest, LosesNothing) {
  const std::string strace = StracePrefix();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  // Four MiB: the copy over the target takes several writes.
  const std::string line = "a line of text, about a hundred bytes long, with blanks at its end, which go";
  std::string text;
  for (int i = 0; i < 40000; ++i) text += line + "      \n";
  const std::string converted = ConvertByteAtATime(text).output;
  WriteFile(in, text);
  WriteFile(out, "kept");
  ::link(out.c_str(), (dir / "other.txt").c_str());  // so it is written in place
  const ShellResult result = RunShell(strace + "-o /dev/null -P " + out + " -e inject=" +
                                      GetParam().injection + " " + kConvert + " " + in + " " + out);
  EXPECT_EQ(result.exit_code, GetParam().exit_code);
  Names copies = dir.Entries();
  for (const char* name : {"in.txt", "out.txt", "other.txt"}) copies.erase(name);
  // The report, then the file and the system's reason.
  const std::string report = "Can NOT Write Output File\nvesprel-convert: cannot write '" + out + "': ";
  if (!GetParam().target_damaged) {
    EXPECT_EQ(result.err.rfind(report, 0), 0u) << result.err;
    EXPECT_EQ(ReadFile(out), "kept");
    EXPECT_TRUE(copies.empty());
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  const std::string kept = dir / *copies.begin();
  EXPECT_EQ(kept.rfind(dir / "out.txt.vesprel-", 0), 0u) << kept;
  EXPECT_TRUE(ReadFile(kept) == converted);
  struct stat info {};
  ASSERT_EQ(::stat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (GetParam().exit_code == 4) {
    EXPECT_EQ(result.err.rfind(report, 0), 0u) << result.err;
    EXPECT_TRUE(result.err.ends_with("\nvesprel-convert: the converted text is kept in " + kept + "\n")) << result.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FaultInjection, InPlaceFailureTest,
    testing::Values(InPlaceFailure{"NoRoomToReserve", "fallocate:error=ENOSPC", 4, false},
                    InPlaceFailure{"SecondWriteFails", "pwrite64:error=EIO:when=2", 4, true},
                    InPlaceFailure{"FlushFails", "fsync:error=EIO", 4, true},
                    InPlaceFailure{"KilledWhileWriting", "pwrite64:signal=SIGKILL:when=2", 128 + 9, true}),
    [](const testing::TestParamInfo<InPlaceFailure>& info) { return info.param.what; });

// Writing over a target in place needs the converted copy named first: when
// no name can be given to it, the target is not touched.
TEST_F(FaultInjectionTest, NoNameForTheConvertedCopyMeansNoWritingInPlace) {
  const std::string strace = StracePrefix();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  WriteFile(in, "a\n");
  WriteFile(out, "kept");
  ::link(out.c_str(), (dir / "other.txt").c_str());  // so it is written in place
  const ShellResult result =
      RunShell(strace + "-o /dev/null -e inject=linkat,renameat2:error=EPERM " + kConvert + " " + in + " " + out);
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(result.err.rfind("Can NOT Write Output File\n", 0), 0u) << result.err;
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "other.txt", "out.txt"}));
}

// The writing thread's help to the file system: standard output into a file
// reserves the blocks it writes next, a named output starts each block's way
// to the disk. Where it cannot (a file opened for appending) or the file
// system refuses (no such call, a full disk), the output is written all the
// same, and after one refusal nothing more is asked.
struct FileHintCase {
  const char* what;
  const char* to_output;  // between the input's name and the output's on the command line
  const char* call;       // the hint's system call
  const char* injection;  // "" for none
  int calls;              // how many are made; kSeveral: more than one
};
constexpr int kSeveral = -1;

void PrintTo(const FileHintCase& param, std::ostream* os) { *os << param.what; }

class FileHintTest : public FaultInjectionTest, public testing::WithParamInterface<FileHintCase> {};

TEST_P(FileHintTest, WritesTheWholeOutputWithOrWithout) {
  const std::string strace = StracePrefix();
  if (strace.empty()) GTEST_SKIP() << "strace cannot run here";
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "  some text with blanks at its end \t \n";  // 4 MiB: several buffers
  const std::string converted = ConvertByteAtATime(text).output;
  WriteFile(in, text);
  WriteFile(out, "head");
  const FileHintCase& param = GetParam();
  const std::string log = dir / "strace.log";
  const std::string injection = *param.injection ? std::string(" -e inject=") + param.injection : "";
  const ShellResult result = RunShell(strace + "-f -o " + log + " -e trace=" + param.call + injection + " " +
                                      kConvert + " " + in + " " + param.to_output + out);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(ReadFile(out) == (std::string(param.to_output) == "- >> " ? "head" : "") + converted);
  const std::vector<std::string> calls = CallsIn(ReadFile(log));
  const auto made = std::count(calls.begin(), calls.end(), param.call);
  if (param.calls == kSeveral) {
    EXPECT_GT(made, 1) << ReadFile(log);
  } else {
    EXPECT_EQ(made, param.calls) << ReadFile(log);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FaultInjection, FileHintTest,
    testing::Values(FileHintCase{"IntoAFile", "- > ", "fallocate", "", kSeveral},
                    FileHintCase{"Appending", "- >> ", "fallocate", "", 0},
                    FileHintCase{"NoReservation", "- > ", "fallocate", "fallocate:error=EOPNOTSUPP", 1},
                    FileHintCase{"DiskFull", "- > ", "fallocate", "fallocate:error=ENOSPC", 1},
                    FileHintCase{"NamedFile", "", "sync_file_range", "", kSeveral},
                    FileHintCase{"NoEarlyWriteback", "", "sync_file_range", "sync_file_range:error=EINVAL", 1}),
    [](const testing::TestParamInfo<FileHintCase>& info) { return info.param.what; });

TEST_F(FaultInjectionTest, AFileSizeLimitIsAWriteErrorAndKeepsTheOldOutput) {
  WriteFile(in, std::string(100 << 10, 'x'));
  WriteFile(out, "kept");
  const ShellResult result =
      RunShell("ulimit -f 8; trap '' XFSZ; exec " + kConvert + " " + in + " " + out);
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(result.err, "Can NOT Write Output File\nvesprel-convert: cannot write '" + out + "': File too large\n");
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

// As the user nobody, in a directory open to all, with files that root owns.
struct AsNobodyCase {
  const char* what;
  std::string input;
  std::string output;
  int exit_code;
};

void PrintTo(const AsNobodyCase& param, std::ostream* os) { *os << param.what; }

class AsNobodyTest : public FaultInjectionTest, public testing::WithParamInterface<AsNobodyCase> {};

TEST_P(AsNobodyTest, GetsWhatTheSystemAllows) {
  const std::string setpriv = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  if (::geteuid() != 0 || RunShell(setpriv + "true").exit_code != 0) {
    GTEST_SKIP() << "needs root and setpriv";
  }
  const RunnableCommand convert(kConvert);

  const AsNobodyCase& param = GetParam();
  WriteFile(in, "a\n");
  WriteFile(out, "kept");  // root's, mode 0644
  WriteFile(dir / "secret.txt", "s\n");
  ::chmod((dir / "secret.txt").c_str(), 0600);
  ::mkdir((dir / "closed").c_str(), 0755);
  const Names before = dir.Entries();

  const ShellResult result =
      RunShell(setpriv + convert.path() + " " + dir / param.input + " " + dir / param.output);
  EXPECT_EQ(result.exit_code, param.exit_code) << result.err;
  EXPECT_EQ(ReadFile(out), "kept");
  if (param.exit_code != 0) {
    EXPECT_EQ(dir.Entries(), before);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir / "closed"));
}

INSTANTIATE_TEST_SUITE_P(
    FaultInjection, AsNobodyTest,
    testing::Values(AsNobodyCase{"ConvertsIntoANewFile", "in.txt", "new.txt", 0},
                    AsNobodyCase{"MayNotReplaceRootsFile", "in.txt", "out.txt", 2},
                    AsNobodyCase{"MayNotCreateInRootsDirectory", "in.txt", "closed/new.txt", 2},
                    AsNobodyCase{"MayNotReadRootsFile", "secret.txt", "new.txt", 1}),
    [](const testing::TestParamInfo<AsNobodyCase>& info) { return info.param.what; });

}  // namespace
