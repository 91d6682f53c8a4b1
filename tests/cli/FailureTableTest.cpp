// Every failure vesprel-convert reports names the file and the system's
// reason on one line, in both forms: INPUT OUTPUT (after the window's report
// text, with the status of that failure) and -i -q FILE (the line alone,
// status 2). Each case sets its files up, runs one form, and compares the
// status and the whole report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;
constexpr const char kNobody[] = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct Setting {
  std::string prefix;    // before the command: a user, strace
  std::string skip_why;  // "" when the case can run here
};

struct FailureCase {
  const char* what;
  // Prepares the scratch folder; the prefix of the command and why it
  // cannot run here, if so.
  std::function<Setting(ScratchDir&)> prepare;
  std::string arguments;
  int exit_code;
  std::string report;
  std::string after = "";  // run beside the command, in the folder: another program at work
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class FailureTableTest : public testing::TestWithParam<FailureCase> {
 protected:
  ScratchDir dir;
};

Setting Plain(ScratchDir& dir) {
  WriteFile(dir / "in.txt", "a\n");
  return {};
}

Setting WithFolder(ScratchDir& dir) {
  RunShell("mkdir " + dir / "small");
  return Plain(dir);
}

Setting AsNobody(ScratchDir& dir) {
  WriteFile(dir / "in.txt", "a\n");
  RunShell("chmod 0755 " + dir.path() + " && chmod 0600 " + dir / "in.txt");
  if (::geteuid() != 0 || RunShell(std::string(kNobody) + "true").exit_code != 0) return {"", "needs root and setpriv"};
  return {kNobody, ""};
}

// A file system of 64 KiB holding a file of 48 KiB; a conversion doubles it, or the input of 32 KiB.
Setting FullFileSystem(ScratchDir& dir) {
  WriteFile(dir / "in.txt", std::string(32 << 10, '\n'));
  RunShell("mkdir " + dir / "small");
  if (::geteuid() != 0 || RunShell("mount -t tmpfs -o size=64k tmpfs " + dir / "small").exit_code != 0) {
    return {"", "a tmpfs cannot be mounted here"};
  }
  WriteFile(dir / "small/f.txt", std::string(48 << 10, '\n'));
  return {};
}

// The input's reads fail.
Setting ReadError(ScratchDir& dir) {
  WriteFile(dir / "in.txt", "a\n");
  const std::string strace = StracePrefix("-f -o /dev/null ");
  if (strace.empty()) return {"", "strace cannot run here"};
  return {strace + "-P " + dir / "in.txt" + " -e trace=read,pread64 -e inject=read,pread64:error=EIO ", ""};
}

// Every read of the input waits half a second, so that another program can
// replace the output meanwhile.
Setting SlowReads(ScratchDir& dir) {
  WriteFile(dir / "in.txt", "a\n");
  WriteFile(dir / "out.txt", "old\n");
  WriteFile(dir / "other.txt", "another program's\n");
  const std::string strace = StracePrefix("-f -o /dev/null ");
  if (strace.empty()) return {"", "strace cannot run here"};
  return {strace + "-P " + dir / "in.txt" + " -e trace=read -e inject=read:delay_enter=500000 ", ""};
}

// A pipe's text with a blank run longer than the memory held for one, and
// no folder for the temporary file that holds the rest.
Setting LongBlanksWithoutTemporaryFolder(ScratchDir& dir) {
  WriteFile(dir / "in.txt", "a" + std::string(3 << 20, ' ') + "b\n");
  return {"cat in.txt | TMPDIR=" + dir / "none" + " ", ""};
}

const std::string kOpen = "Can NOT Open Input File\nvesprel-convert: cannot open ";
const std::string kCreate = "Can NOT Create Output File\nvesprel-convert: cannot create ";
const std::string kRead = "Can NOT Read Input File\nvesprel-convert: cannot read ";
const std::string kWrite = "Can NOT Write Output File\nvesprel-convert: cannot write ";
const std::string kReplaced = "the file was replaced by another program\n";
// The forms for many files tell a failure in one line, without the report text.
const std::string kLine = "vesprel-convert: cannot ";

TEST_P(FailureTableTest, ReportsTheStatusAndTheReason) {
  const FailureCase& c = GetParam();
  const Setting setting = c.prepare(dir);
  if (!setting.skip_why.empty()) GTEST_SKIP() << setting.skip_why;
  std::string command = "cd " + dir.path() + " && " + setting.prefix + kConvert + " " + c.arguments;
  if (!c.after.empty()) command = "cd " + dir.path() + " && { (" + command + ") & sleep 1; " + c.after + "; wait $!; }";
  const ShellResult result = RunShell(command);
  RunShell("mountpoint -q " + dir / "small" + " && umount " + dir / "small");
  EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
  // The replaced output's copy is kept under a fresh name: only its note's start is fixed.
  const std::string kept = "vesprel-convert: the converted text is kept in ";
  const std::size_t note = result.err.find(kept);
  EXPECT_EQ(result.err.substr(0, note), c.report);
}

INSTANTIATE_TEST_SUITE_P(
    BothForms, FailureTableTest,
    testing::Values(
        FailureCase{"MissingInput", Plain, "missing.txt out.txt", 1,
                    kOpen + "'missing.txt': No such file or directory\n"},
        FailureCase{"MissingInputInPlace", Plain, "-i -q missing.txt", 2,
                    kLine + "open 'missing.txt': No such file or directory\n"},
        FailureCase{"Directory", WithFolder, "small out.txt", 1, kOpen + "'small': Is a directory\n"},
        FailureCase{"DirectoryInPlace", WithFolder, "-i -q small", 2,
                    "vesprel-convert: 'small' is a directory: give files, e.g. git ls-files -z | vesprel-convert -i "
                    "--files0-from=-\n"},
        FailureCase{"MissingOutputFolder", Plain, "in.txt none/out.txt", 2,
                    kCreate + "'none/out.txt': No such file or directory\n"},
        FailureCase{"MissingFolderInPlace", Plain, "-i -q none/in.txt", 2,
                    kLine + "open 'none/in.txt': No such file or directory\n"},
        FailureCase{"DeviceFull", Plain, "in.txt /dev/full", 4, kWrite + "'/dev/full': No space left on device\n"},
        FailureCase{"FullFileSystem", FullFileSystem, "in.txt small/out.txt", 4,
                    kWrite + "'small/out.txt': No space left on device\n"},
        FailureCase{"FullFileSystemInPlace", FullFileSystem, "-i -q small/f.txt", 2,
                    kLine + "write 'small/f.txt': No space left on device\n"},
        FailureCase{"ReadError", ReadError, "in.txt out.txt", 3, kRead + "'in.txt': Input/output error\n"},
        FailureCase{"BlanksNotHeld", LongBlanksWithoutTemporaryFolder, "- out.txt", 3,
                    kRead + "'standard input': a long run of blanks in it could not be held in a temporary file "
                            "($TMPDIR or /tmp): No such file or directory\n"},
        FailureCase{"ReadErrorInPlace", ReadError, "-i -q in.txt", 2, kLine + "read 'in.txt': Input/output error\n"},
        FailureCase{"PermissionDenied", AsNobody, "in.txt out.txt", 1, kOpen + "'in.txt': Permission denied\n"},
        FailureCase{"PermissionDeniedInPlace", AsNobody, "-i -q in.txt", 2, kLine + "open 'in.txt': Permission denied\n"},
        FailureCase{"OutputFolderNotWritable", AsNobody, "- out.txt </dev/null", 2,
                    kCreate + "'out.txt': Permission denied\n"},
        FailureCase{"OutputReplaced", SlowReads, "in.txt out.txt", 4, kWrite + "'out.txt': " + kReplaced,
                    "mv other.txt out.txt"},
        FailureCase{"OutputReplacedInPlace", SlowReads, "-i -q in.txt", 2, kLine + "write 'in.txt': " + kReplaced,
                    "mv other.txt in.txt"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.what; });

}  // namespace
