// File systems and directories that bend the usual rules: an append-only
// directory (names made, never removed), ext2 (no reservation), FUSE (no
// unnamed files). Each needs root and a mount or chattr; a test that cannot
// have one skips and says why.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ByteAtATimeModel.h"
#include "Mount.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "SlowConversion.h"

namespace {

using Names = std::set<std::string>;

std::string Lines(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "a line of text with blanks at its end   \n";
  return text;
}

const std::string kConvert = VESPREL_CONVERT_PATH;

// A directory made append-only (chattr +a) and made ordinary again before
// the scratch directory is removed.
class AppendOnlyDirectory {
 public:
  explicit AppendOnlyDirectory(const std::string& path) : path_(path) {
    std::filesystem::create_directory(path_);
  }
  ~AppendOnlyDirectory() { RunShell("chattr -a " + path_); }
  AppendOnlyDirectory(const AppendOnlyDirectory&) = delete;
  AppendOnlyDirectory& operator=(const AppendOnlyDirectory&) = delete;
  bool Seal() { return RunShell("chattr +a " + path_).exit_code == 0; }

 private:
  std::string path_;
};

// Every route into an append-only directory succeeds and leaves no name
// behind, since none could be removed again.
TEST(AppendOnlyDirectoryTest, EveryRouteLeavesNothingBehind) {
  ScratchDir dir;
  const std::string ap = dir / "ap";
  AppendOnlyDirectory directory(ap);
  WriteFile(dir / "in.txt", "a \nb\n");
  WriteFile(ap + "/one.txt", "old\n");
  WriteFile(ap + "/two.txt", "old\n");
  ASSERT_EQ(::link((ap + "/two.txt").c_str(), (ap + "/second.txt").c_str()), 0);
  if (!directory.Seal()) GTEST_SKIP() << "chattr +a does not work here";
  for (const char* name : {"one.txt", "two.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + ap + "/" + name);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFile(ap + "/" + name), "a\r\nb\r\n");
  }
  EXPECT_EQ(ReadFile(ap + "/second.txt"), "a\r\nb\r\n");
  EXPECT_EQ(EntriesOf(ap), (Names{"new.txt", "one.txt", "second.txt", "two.txt"}));
}

// In an append-only directory the converted copy of a file converted into
// itself goes to $TMPDIR. A full $TMPDIR (a 64 KiB tmpfs, filled) is named
// as what failed, not the output, whose disk has room; the copy is then
// made again in /tmp. With /tmp full too (in a mount namespace of the
// test's own), both are named.
TEST(AppendOnlyDirectoryTest, AFullTmpdirIsNamedAndTmpTakesItsPlace) {
  ScratchDir dir;
  AppendOnlyDirectory directory(dir / "ap");
  const std::string text = Lines(200 << 10);
  WriteFile(dir / "ap/f.txt", text);
  if (!directory.Seal()) GTEST_SKIP() << "chattr +a does not work here";
  const Mount full("mount -t tmpfs -o size=64k tmpfs " + dir / "full", dir / "full");
  if (!full.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string in_dir = "cd " + dir.path() + " && TMPDIR=" + dir / "full" + " ";
  // The new /tmp hides whatever lay below the old one, the program too where
  // the build is there: a copy of it is run from the scratch folder, which
  // stays the current one.
  ASSERT_EQ(RunShell("cp " + kConvert + " " + dir / "convert").exit_code, 0);
  const std::string tmp_full = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs /tmp && ./convert ";
  struct Case {
    std::string command;
    int exit_code;
    std::string says;
  };
  const std::string no_room = "cannot write 'ap/f.txt': its converted copy could not be kept in $TMPDIR (" +
                              dir / "full" + ") or /tmp: No space left on device";
  const Case cases[] = {
      {tmp_full + "ap/f.txt ap/f.txt'", 4, no_room},
      {tmp_full + "-i ap/f.txt'", 2, no_room},
      {kConvert + " ap/f.txt ap/f.txt", 0, ""},
      {kConvert + " -i -q ap/f.txt", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const ShellResult result = RunShell(in_dir + c.command);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    if (c.exit_code != 0) {
      EXPECT_TRUE(ReadFile(dir / "ap/f.txt") == text);
    }
  }
  EXPECT_TRUE(ReadFile(dir / "ap/f.txt") == ConvertByteAtATime(text).output);
  EXPECT_EQ(EntriesOf(dir / "ap"), (Names{"f.txt"}));
}

// A copy kept outside the output's folder, where every user can list it,
// is named after nothing of the output's ("f.txt" is secret).
TEST(AppendOnlyDirectoryTest, ACopyKeptElsewhereTellsNothingOfTheFile) {
  ScratchDir dir;
  AppendOnlyDirectory directory(dir / "ap");
  WriteFile(dir / "ap/secret-plans.txt", "a \nb\n");
  if (!directory.Seal()) GTEST_SKIP() << "chattr +a does not work here";
  if (!HaveTool("strace")) GTEST_SKIP() << "strace is not installed";
  std::filesystem::create_directory(dir / "tmp");
  // The first write over the file fails: the copy is kept.
  const ShellResult result =
      RunShell("cd " + dir.path() + " && TMPDIR=" + dir / "tmp" +
               " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:error=EIO " + kConvert +
               " ap/secret-plans.txt ap/secret-plans.txt");
  EXPECT_EQ(result.exit_code, 4) << result.err;
  const std::set<std::string> kept = EntriesOf(dir / "tmp");
  ASSERT_EQ(kept.size(), 1u) << result.err;
  EXPECT_TRUE(kept.begin()->starts_with(".vesprel-")) << *kept.begin();
  EXPECT_EQ(kept.begin()->find("secret"), std::string::npos) << *kept.begin();
  EXPECT_NE(result.err.find("kept in " + dir / "tmp/" + *kept.begin()), std::string::npos) << result.err;
}

// On overlayfs, the first open for writing of a lower file that has another
// hard link shows the upper layer's copy as another inode. That copy is the
// file read, reached through its descriptor: it is converted at once, in
// both forms (the other name, in the lower layer, is not).
TEST(OverlayTest, ALowerFileWithAHardLinkIsConvertedTheFirstTime) {
  for (const std::string arguments : {"-i -q mnt/a.txt", "mnt/a.txt mnt/a.txt"}) {
    SCOPED_TRACE(arguments);
    ScratchDir dir;
    std::filesystem::create_directories(dir / "lower");
    std::filesystem::create_directories(dir / "upper");
    std::filesystem::create_directories(dir / "work");
    WriteFile(dir / "lower/a.txt", "a \nb\n");
    ASSERT_EQ(::link((dir / "lower/a.txt").c_str(), (dir / "lower/b.txt").c_str()), 0);
    const Mount overlay("mount -t overlay overlay -o lowerdir=" + dir / "lower" + ",upperdir=" + dir / "upper" +
                            ",workdir=" + dir / "work" + " " + dir / "mnt",
                        dir / "mnt");
    if (!overlay.Mounted()) GTEST_SKIP() << "cannot mount an overlay file system here";
    const ShellResult result = RunShell("cd " + dir.path() + " && " + kConvert + " " + arguments);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFile(dir / "mnt/a.txt"), "a\r\nb\r\n");
    EXPECT_EQ(ReadFile(dir / "lower/a.txt"), "a \nb\n") << "the lower layer is never written";
  }
}

// ext2 cannot reserve room: a target written in place on a nearly full one
// stays as it was when the free space cannot hold the whole new content,
// where writing on regardless would run out half-way through it.
TEST(NearlyFullFileSystemTest, LeavesATargetWrittenInPlaceAsItWas) {
  ScratchDir dir;
  const std::string image = dir / "ext2.img";
  const std::string mnt = dir / "mnt";
  if (RunShell("truncate -s 8M " + image + " && mkfs.ext2 -q -F " + image).exit_code != 0) {
    GTEST_SKIP() << "cannot make an ext2 image here (e2fsprogs)";
  }
  const Mount mount("mount -o loop " + image + " " + mnt, mnt);
  if (!mount.Mounted()) GTEST_SKIP() << "cannot mount a loop image here";
  const std::string target = mnt + "/out.txt";
  const std::string old_content = Lines(1 << 20);
  WriteFile(target, old_content);
  ASSERT_EQ(::link(target.c_str(), (mnt + "/other.txt").c_str()), 0);
  // 4.5 MiB left: room for the 3 MiB copy, not for 3 MiB more after it.
  struct statvfs space {};
  ASSERT_EQ(::statvfs(mnt.c_str(), &space), 0);
  const long long left = static_cast<long long>(space.f_bfree * space.f_frsize) - (9ll << 19);
  ASSERT_GT(left, 0);
  WriteFile(mnt + "/filler", std::string(static_cast<std::size_t>(left), 'f'));
  WriteFile(dir / "in.txt", Lines(3 << 20));
  const Names before = EntriesOf(mnt);

  const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + target);

  EXPECT_EQ(result.exit_code, 4) << result.err;
  EXPECT_EQ(result.err, "Can NOT Write Output File\nvesprel-convert: cannot write '" + target + "': No space left on device\n");
  EXPECT_TRUE(ReadFile(target) == old_content);
  EXPECT_EQ(EntriesOf(mnt), before);
}

// FUSE (bindfs), which has no unnamed files: `source` mounted on `mnt` in a
// scratch folder for each test.
class FuseTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("bindfs")) GTEST_SKIP() << "bindfs is not installed (tools/install-deps installs it)";
    std::filesystem::create_directory(source);
    mount = std::make_unique<Mount>("bindfs " + source + " " + mnt, mnt);
    if (!mount->Mounted()) GTEST_SKIP() << "cannot mount a FUSE file system here";
  }

  ScratchDir dir;
  const std::string source = dir / "source";
  const std::string mnt = dir / "mnt";
  std::unique_ptr<Mount> mount;  // unmounted before the folder goes
};

// The output's temporary file and the spill file of a long blank run both
// have names, private from their making, and an interrupt removes them both.
TEST_F(FuseTest, NamedTemporaryFilesArePrivateAndAnInterruptRemovesThemAll) {
  WriteFile(mnt + "/out.txt", "old\n");
  ::chmod((mnt + "/out.txt").c_str(), 0644);

  SlowConversion conversion("env TMPDIR=" + mnt + " " + kConvert, mnt + "/out.txt");
  ASSERT_TRUE(conversion.Feed(Lines(1 << 20)));
  ASSERT_TRUE(conversion.Feed(std::string(300 << 10, ' ')));  // beyond what a blank run keeps in memory
  Names temporary;
  for (int wait = 0; wait < 2000 && temporary.size() < 2; ++wait) {
    temporary = EntriesOf(source);
    temporary.erase("out.txt");
    if (temporary.size() < 2) ::usleep(5000);
  }
  ASSERT_EQ(temporary.size(), 2u) << "the output's temporary file and the spill file";
  for (const std::string& name : temporary) {
    struct stat info {};
    ASSERT_EQ(::stat((source + "/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u) << name << " " << std::oct << info.st_mode;
  }
  conversion.Signal(SIGTERM);
  const int status = conversion.Wait();

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(EntriesOf(source), (Names{"out.txt"}));
  EXPECT_EQ(ReadFile(mnt + "/out.txt"), "old\n");

  // A new output there ends with the mode a new file gets, and alone.
  WriteFile(dir / "in.txt", "a\n");
  const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + mnt + "/new.txt");
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const mode_t umask = ::umask(0);
  ::umask(umask);
  struct stat info {};
  ASSERT_EQ(::stat((mnt + "/new.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666 & ~umask);
  EXPECT_EQ(EntriesOf(source), (Names{"new.txt", "out.txt"}));
}

// -i on many files there: the converted copies, each with a temporary name
// while they wait for one flush, all find room to be registered for an
// interrupt's clean-up, so each file is still replaced by its copy (a new
// inode), none written over in place through a copy made elsewhere.
TEST_F(FuseTest, ManyFilesInPlaceAreEachReplacedByItsCopy) {
  std::string names;
  std::vector<ino_t> before;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    WriteFile(mnt + "/" + name, "a \n");
    struct stat info {};
    ASSERT_EQ(::stat((mnt + "/" + name).c_str(), &info), 0);
    before.push_back(info.st_ino);
    names += " " + name;
  }
  const ShellResult result = RunShell("cd " + mnt + " && " + kConvert + " -i -q -j 4" + names);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  for (int i = 0; i < 40; ++i) {
    const std::string path = mnt + "/f" + std::to_string(i) + ".txt";
    EXPECT_EQ(ReadFile(path), "a\r\n") << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_NE(info.st_ino, before[static_cast<std::size_t>(i)]) << path << " was written over in place";
  }
  EXPECT_EQ(EntriesOf(source).size(), 40u) << "a temporary file was left";
}

}  // namespace
