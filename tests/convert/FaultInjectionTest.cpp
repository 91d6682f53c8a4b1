// Failures that need another process: a read error part-way (injected with
// strace), an ordinary user who may not write (setpriv to nobody), and a file
// size limit. Each runs the vesprel-convert command.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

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
  if (!HaveTool("strace") || RunShell("strace -qq -o /dev/null true").exit_code != 0) {
    GTEST_SKIP() << "strace cannot run here";
  }
  WriteFile(in, std::string(3 << 20, 'x'));  // several reads of 1 MiB: the second fails
  WriteFile(out, "kept");
  const ShellResult result =
      // LeakSanitizer, in a sanitizer build, cannot work under ptrace.
      RunShell("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq -o /dev/null -P " + in +
               " -e trace=read -e inject=read:error=EIO:when=2 " + kConvert + " " + in + " " + out);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err, "Can NOT Read Input File\n");
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

TEST_F(FaultInjectionTest, AFileSizeLimitIsAWriteErrorAndKeepsTheOldOutput) {
  WriteFile(in, std::string(100 << 10, 'x'));
  WriteFile(out, "kept");
  const ShellResult result =
      RunShell("ulimit -f 8; trap '' XFSZ; exec " + kConvert + " " + in + " " + out);
  EXPECT_EQ(result.exit_code, 4);
  EXPECT_EQ(result.err, "Can NOT Write Output File\n");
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
  // A copy that nobody can run, wherever the build directory lies.
  const ScratchDir bin;
  const std::string convert = bin / "vesprel-convert";
  std::filesystem::copy_file(kConvert, convert);
  std::filesystem::permissions(convert, std::filesystem::perms(0755));

  const AsNobodyCase& param = GetParam();
  WriteFile(in, "a\n");
  WriteFile(out, "kept");  // root's, mode 0644
  WriteFile(dir / "secret.txt", "s\n");
  ::chmod((dir / "secret.txt").c_str(), 0600);
  ::mkdir((dir / "closed").c_str(), 0755);
  const Names before = dir.Entries();

  const ShellResult result =
      RunShell(setpriv + convert + " " + dir / param.input + " " + dir / param.output);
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
