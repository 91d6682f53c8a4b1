// Root converts while another user (nobody, through setpriv) moves, replaces
// and links things around the output: nothing lands outside the directory
// first opened, a link is followed only by the kernel, a name that no longer
// refers to the file opened at the start gets nothing and the converted copy
// is kept and named, and what changed meanwhile (mode, links) is what the
// output ends with.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "SlowConversion.h"

namespace {

using Names = std::set<std::string>;

const std::string kConvert = VESPREL_CONVERT_PATH;
const std::string kAttacker = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
constexpr char kKeptPrefix[] = "vesprel-convert: the converted text is kept in ";

std::string Text() {
  std::string text;
  for (int i = 0; i < 40000; ++i) text += std::string(99, 'x') + "  \n";  // more than is held back
  return text;
}

// The path that the command's standard error names as the kept copy, or "".
std::string KeptCopyIn(const std::string& errors) {
  const std::size_t at = errors.find(kKeptPrefix);
  if (at == std::string::npos) return "";
  const std::size_t start = at + sizeof kKeptPrefix - 1;
  return errors.substr(start, errors.find('\n', start) - start);
}

struct RaceCase {
  const char* what;
  std::string setup;   // shell, run by root in the scratch directory
  std::string output;  // relative to the scratch directory
  std::string midway;  // shell, run in the scratch directory while the conversion runs
  bool by_attacker;    // midway runs as nobody (else as root)
  int exit_code;
  bool copy_kept;      // the converted text is kept in a copy named on standard error
  std::function<void(const ScratchDir& dir, const std::string& converted)> check;
};

void PrintTo(const RaceCase& param, std::ostream* os) { *os << param.what; }

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

const RaceCase kRaces[] = {
    {"DirectorySwappedForALink",
     "mkdir sub etc && echo old >sub/notes.txt && echo root >etc/notes.txt && chown -R 65534:65534 sub",
     "sub/notes.txt", "mv sub sub.old && ln -s etc sub", true, 0, false,
     [](const ScratchDir& dir, const std::string& converted) {
       EXPECT_TRUE(ReadFile(dir / "sub.old/notes.txt") == converted);
       EXPECT_EQ(ReadFile(dir / "etc/notes.txt"), "root\n");
       struct stat info {};
       ::stat((dir / "sub.old/notes.txt").c_str(), &info);
       EXPECT_EQ(info.st_uid, 65534u);
     }},
    {"DirectorySwappedForALinkNewOutput", "mkdir sub etc && echo root >etc/other.txt && chown 65534 sub",
     "sub/notes.txt", "mv sub sub.old && ln -s etc sub", true, 0, false,
     [](const ScratchDir& dir, const std::string& converted) {
       EXPECT_TRUE(ReadFile(dir / "sub.old/notes.txt") == converted);
       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "etc"), {}), 1);
     }},
    {"OutputReplacedByADirectory", "echo old >out.txt && chown 65534 out.txt", "out.txt",
     "rm out.txt && mkdir out.txt", true, 4, true,
     [](const ScratchDir& dir, const std::string&) {
       EXPECT_TRUE(std::filesystem::is_directory(dir / "out.txt"));
       EXPECT_TRUE(std::filesystem::is_empty(dir / "out.txt"));
     }},
    {"OutputRecreatedByAnotherUserInAStickyDirectory",
     "mkdir -m 1777 sticky && echo old >sticky/out.txt && chown 65534 sticky/out.txt", "sticky/out.txt",
     "rm sticky/out.txt && echo theirs >sticky/out.txt", true, 4, true,
     [](const ScratchDir& dir, const std::string&) { EXPECT_EQ(ReadFile(dir / "sticky/out.txt"), "theirs\n"); }},
    {"NewOutputNameTakenMidRun", "", "new.txt", "ln -s /etc/passwd new.txt", true, 4, true,
     [](const ScratchDir& dir, const std::string&) {
       EXPECT_TRUE(std::filesystem::is_symlink(dir / "new.txt"));
     }},
    {"ModeNarrowedMidRun", "echo old >out.txt && chmod 644 out.txt", "out.txt", "chmod 600 out.txt", false, 0,
     false,
     [](const ScratchDir& dir, const std::string& converted) {
       EXPECT_TRUE(ReadFile(dir / "out.txt") == converted);
       EXPECT_EQ(ModeOf(dir / "out.txt") & 07777, 0600u);
     }},
    {"LinkAddedMidRun", "echo old >out.txt", "out.txt", "ln out.txt other.txt", false, 0, false,
     [](const ScratchDir& dir, const std::string& converted) {
       EXPECT_TRUE(ReadFile(dir / "out.txt") == converted);
       EXPECT_TRUE(ReadFile(dir / "other.txt") == converted);
     }},
};

class OutputRaceTest : public testing::TestWithParam<RaceCase> {
 protected:
  ScratchDir dir;
  ScratchDir streams;  // outside the directory under attack
};

TEST_P(OutputRaceTest, NothingLandsOutsideAndNothingIsLost) {
  const RaceCase& race = GetParam();
  if (const std::string reason = kNobody.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const std::string in_dir = "cd " + dir.path() + " && ";
  if (!race.setup.empty()) {
    ASSERT_EQ(RunShell(in_dir + race.setup).exit_code, 0);
  }
  const std::string errors = streams / "err";
  const std::string text = Text();
  const std::string converted = ConvertByteAtATime(text + "end\n").output;

  SlowConversion conversion(kConvert, dir / race.output, errors);
  ASSERT_TRUE(conversion.Feed(text));
  struct stat device {};
  ::stat(dir.path().c_str(), &device);
  ASSERT_FALSE(conversion.OpenFilesOn(device.st_dev, 0, 1).empty()) << "no output file seen";
  const std::string midway = race.by_attacker ? kAttacker + "sh -c '" + race.midway + "'" : race.midway;
  ASSERT_EQ(RunShell(in_dir + midway).exit_code, 0) << midway;
  ASSERT_TRUE(conversion.Feed("end\n"));
  conversion.EndInput();
  const int status = conversion.Wait();

  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), race.exit_code) << ReadFile(errors);
  const std::string kept = KeptCopyIn(ReadFile(errors));
  if (race.copy_kept) {
    ASSERT_FALSE(kept.empty()) << ReadFile(errors);
    EXPECT_TRUE(ReadFile(kept) == converted);
    EXPECT_EQ(ModeOf(kept) & 07777, 0600u);
    struct stat info {};
    ::stat(kept.c_str(), &info);
    EXPECT_EQ(info.st_uid, 0u);
  } else {
    EXPECT_EQ(kept, "");
  }
  race.check(dir, converted);
  for (const std::string& path : dir.Tree()) {
    if (path == kept) continue;
    EXPECT_EQ(path.find(".vesprel-"), std::string::npos) << "left behind: " << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Output, OutputRaceTest, testing::ValuesIn(kRaces),
                         [](const testing::TestParamInfo<RaceCase>& info) { return info.param.what; });

// Sets a sysctl for the life of the guard and puts the old value back.
class SysctlSetting {
 public:
  SysctlSetting(const std::string& name, const std::string& value) : path_("/proc/sys/" + name) {
    std::ifstream(path_) >> old_;
    std::ofstream(path_) << value;
    std::string now;
    std::ifstream(path_) >> now;
    set_ = now == value;
  }
  ~SysctlSetting() {
    if (!old_.empty()) std::ofstream(path_) << old_;
  }
  SysctlSetting(const SysctlSetting&) = delete;
  SysctlSetting& operator=(const SysctlSetting&) = delete;
  bool Set() const { return set_; }

 private:
  std::string path_;
  std::string old_;
  bool set_ = false;
};

// Another user's link in a sticky directory: the kernel refuses to follow it
// for root, so neither the file it points to nor a missing one is written.
TEST(AttackerLinkTest, IsNotFollowedInAStickyDirectory) {
  if (const std::string reason = kNobody.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const SysctlSetting protect("fs/protected_symlinks", "1");
  if (!protect.Set()) GTEST_SKIP() << "cannot set fs.protected_symlinks here";
  ScratchDir dir;
  WriteFile(dir / "in.txt", "new\n");
  WriteFile(dir / "victim.txt", "root's\n");
  ASSERT_EQ(RunShell("cd " + dir.path() + " && mkdir -m 1777 sticky && " + kAttacker +
                     "sh -c 'ln -s ../victim.txt sticky/link && ln -s ../created.txt sticky/dangling'")
                .exit_code,
            0);
  for (const char* link : {"sticky/link", "sticky/dangling"}) {
    SCOPED_TRACE(link);
    const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + dir / link);
    EXPECT_EQ(result.exit_code, 2) << result.err;
  }
  EXPECT_EQ(ReadFile(dir / "victim.txt"), "root's\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "created.txt"));
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "sticky", "victim.txt"}));
}

// Names that stand for an open file rather than a path: the file behind is
// written over in place, and no file named after the link's text appears.
TEST(MagicLinkTest, ADeletedFileIsWrittenThroughProcSelfFd) {
  ScratchDir dir;
  ScratchDir tmpdir;
  WriteFile(dir / "in.txt", "a \nb\n");
  const ShellResult result =
      RunShell("cd " + dir.path() + " && exec 3<>gone.txt && echo old >&3 && rm gone.txt && TMPDIR=" +
               tmpdir.path() + " " + kConvert + " in.txt /proc/self/fd/3 && cat /proc/self/fd/3");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "Total Lines Processed = 2\na\r\nb\r\n");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt"}));
  EXPECT_TRUE(tmpdir.Entries().empty());
}

TEST(MagicLinkTest, AMemoryFileIsWrittenThroughProcSelfFd) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is missing (tools/install-deps installs it)";
  ScratchDir dir;
  WriteFile(dir / "in.txt", "a \nb\n");
  const ShellResult result = RunShell(
      "cd " + dir.path() + " && python3 -c \"import os, subprocess, sys\n"
      "fd = os.memfd_create('notes'); os.write(fd, b'old')\n"
      "code = subprocess.run(['" + kConvert + "', 'in.txt', '/proc/self/fd/%d' % fd], pass_fds=[fd]).returncode\n"
      "sys.stdout.write(os.pread(fd, 100, 0).decode()); sys.exit(code)\"");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, "Total Lines Processed = 2\na\r\nb\r\n");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt"}));
}

// Standard output that is the input file, appended to or not, would be read
// while it grows: refused before anything is written.
TEST(StandardOutputTest, ThatIsTheInputIsRefused) {
  ScratchDir dir;
  const std::string in = dir / "in.txt";
  for (const std::string& command : {kConvert + " " + in + " - >>" + in, kConvert + " - - <" + in + " >>" + in,
                                     kConvert + " " + in + " - 1<>" + in}) {
    SCOPED_TRACE(command);
    WriteFile(in, "a\nb\n");
    const ShellResult result = RunShell(command);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, "Can NOT Create Output File\nvesprel-convert: cannot create 'standard output': it is the input file\n");
    EXPECT_EQ(ReadFile(in), "a\nb\n");
  }
}

// Two conversions into one file with two links, the first slowed in its
// writing over the target: the second waits for it, and the file ends
// holding one of the two whole, never a mix.
TEST(ConcurrentConversionTest, IntoOneMultiLinkFileNeverInterleave) {
  if (!HaveTool("strace") || RunShell("strace -qq -o /dev/null true").exit_code != 0) {
    GTEST_SKIP() << "strace cannot run here";
  }
  ScratchDir dir;
  const std::string out = dir / "out.txt";
  WriteFile(out, "old\n");
  ASSERT_EQ(::link(out.c_str(), (dir / "other.txt").c_str()), 0);
  WriteFile(dir / "a.txt", std::string(4 << 20, 'a') + "\n");  // four writes of 1 MiB over the target
  WriteFile(dir / "b.txt", std::string(3 << 20, 'b') + "\n");
  const std::string log = dir / "a.log";
  RunShell("(ASAN_OPTIONS=detect_leaks=0 strace -qq -f -o " + log +
           " -e trace=pwrite64 -e inject=pwrite64:delay_enter=300000 " + kConvert + " " + dir / "a.txt" + " " +
           out + "; echo $? >" + dir / "a.status" + ") >/dev/null 2>&1 &");
  // The first is part-way through writing over the target once strace logs
  // its second write (a line appears as the call begins).
  const auto writes_begun = [&] {
    const std::string text = ReadFile(log);
    const std::size_t first = text.find("pwrite64");
    return first != std::string::npos && text.find("pwrite64", first + 1) != std::string::npos;
  };
  for (int wait = 0; wait < 2000 && !writes_begun(); ++wait) ::usleep(5000);
  ASSERT_TRUE(writes_begun()) << "the first conversion never wrote: " << ReadFile(log);
  const ShellResult second = RunShell(kConvert + " " + dir / "b.txt" + " " + out);
  for (int wait = 0; wait < 2000 && ReadFile(dir / "a.status").empty(); ++wait) ::usleep(5000);
  EXPECT_EQ(ReadFile(dir / "a.status"), "0\n");
  EXPECT_EQ(second.exit_code, 0) << second.err;
  const std::string result = ReadFile(out);
  EXPECT_TRUE(result == std::string(4 << 20, 'a') + "\r\n" || result == std::string(3 << 20, 'b') + "\r\n")
      << "a mix: " << result.size() << " bytes";
  EXPECT_TRUE(ReadFile(dir / "other.txt") == result);
}

}  // namespace
