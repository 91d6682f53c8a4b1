// Converting named files: the results, and that nothing the user had is lost.

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "output/FileConversion.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

using Names = std::set<std::string>;

// A small tmpfs mounted on a new directory `path` for the life of the guard,
// so that a failed assertion cannot leave it mounted.
class SmallFileSystem {
 public:
  // Mounting needs a privilege that an ordinary user often lacks, so a failure is kept as a flag
  // instead of failing the test; the tests ask Mounted() and skip themselves.
  SmallFileSystem(const std::string& path, const char* size) : path_(path) {
    ::mkdir(path_.c_str(), 0777);
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, size) == 0;
  }
  // A guard local to a test body goes before the fixture's members, so the mount is gone by the
  // time dir is destroyed.
  ~SmallFileSystem() {
    if (mounted_) ::umount(path_.c_str());
  }
  // A copy would unmount the same path a second time.
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};

class FileConversionTest : public testing::Test {
 protected:
  // One number tells the outcome: the count of lines written, or a negative code. The tests below
  // expect -1 for an input that cannot be opened, -2 for an output that cannot be created and -4
  // for a failed write.
  std::int32_t Convert(const std::string& input, const std::string& output) {
    return ConvertNamedFiles(input.c_str(), output.c_str()).Result();
  }

  // Must stay ahead of in and out, whose initializers use it: members are initialized in the order
  // they are declared. The two are only names until a test writes the files.
  ScratchDir dir;
  const std::string in = dir / "in.txt";
  const std::string out = dir / "out.txt";
};

TEST_F(FileConversionTest, ReplacesALongerOutputAndLeavesNoOtherFile) {
  WriteFile(in, "a \nb\r\n");
  // The new content is 6 bytes and this is 33, so writing over it without cutting the file would
  // leave an old tail for ReadFile to show.
  WriteFile(out, "old content, longer than the new\n");
  EXPECT_EQ(Convert(in, out), 2);
  EXPECT_EQ(ReadFile(out), "a\r\nb\r\n");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

TEST_F(FileConversionTest, EmptyInputGivesAnEmptyOutput) {
  WriteFile(in, "");
  EXPECT_EQ(Convert(in, out), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(ReadFile(out), "");
}

struct OpenFailure {
  const char* what;
  std::string input;  // relative to the scratch directory; "" stays empty
  std::string output;
  std::int32_t result;
};

void PrintTo(const OpenFailure& param, std::ostream* os) { *os << param.what; }

class OpenFailureTest : public FileConversionTest, public testing::WithParamInterface<OpenFailure> {
 protected:
  // An empty name is passed on as it is; joined to the directory it would no longer be empty, and
  // the empty-name cases would test something else.
  std::string Path(const std::string& name) { return name.empty() ? "" : dir / name; }
};

TEST_P(OpenFailureTest, IsReportedAndTouchesNothing) {
  const OpenFailure& failure = GetParam();
  WriteFile(in, "text\n");
  // Both files exist beforehand, so a case that fails on its input also shows that the output was
  // not emptied first.
  WriteFile(out, "kept");
  ::mkdir((dir / "sub").c_str(), 0777);
  EXPECT_EQ(Convert(Path(failure.input), Path(failure.output)), failure.result);
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt", "sub"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
}

// The input is judged before the output: with both names empty the result is -1, not -2. The last
// argument names each test after its case, so these names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    FileConversion, OpenFailureTest,
    testing::Values(OpenFailure{"MissingInput", "missing.txt", "out.txt", -1},
                    OpenFailure{"MissingInputAndNewOutput", "missing.txt", "new.txt", -1},
                    OpenFailure{"EmptyInputName", "", "out.txt", -1},
                    OpenFailure{"DirectoryAsInput", "sub", "out.txt", -1},
                    OpenFailure{"BothNamesEmpty", "", "", -1},
                    OpenFailure{"EmptyOutputName", "in.txt", "", -2},
                    OpenFailure{"DirectoryAsOutput", "in.txt", "sub", -2},
                    OpenFailure{"MissingDirectory", "in.txt", "none/out.txt", -2},
                    OpenFailure{"FileUsedAsDirectory", "in.txt", "out.txt/x", -2}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return info.param.what; });

// The iterator's own descriptor on the directory is counted too, but in both calls alike, so it
// cancels out when two counts are compared.
int OpenDescriptorCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

TEST_F(FileConversionTest, FailuresLeaveNoDescriptorOpen) {
  WriteFile(in, "a\n");
  const int before = OpenDescriptorCount();
  // The three calls fail at different steps: creating the output, opening the input, and writing.
  // Leaking one descriptor a round would raise the count by 50.
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(Convert(in, dir / "none/out.txt"), -2);
    ASSERT_EQ(Convert(dir.path(), out), -1);
    ASSERT_EQ(Convert(in, "/dev/full"), -4);
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(Convert(in, out), 1);
}

TEST_F(FileConversionTest, ConvertsAFileOntoItself) {
  WriteFile(in, "a  \rb\t\n\nc");
  // Four lines: "a" ended by a lone CR, "b" by LF, an empty one, and "c", which has no end in the
  // input and gets one.
  EXPECT_EQ(Convert(in, in), 4);
  EXPECT_EQ(ReadFile(in), "a\r\nb\r\n\r\nc\r\n");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt"}));
}

TEST_F(FileConversionTest, ReplacesWhatASymbolicLinkPointsToAndKeepsTheLink) {
  WriteFile(in, "new\n");
  WriteFile(dir / "target.txt", "old");
  ASSERT_EQ(::symlink("target.txt", (dir / "link1").c_str()), 0);
  ASSERT_EQ(::symlink(dir.path().c_str(), (dir / "dirlink").c_str()), 0);
  // A link's text is resolved from the directory that holds the link: link2 leads through dirlink
  // back to this directory, then link1 leads to target.txt.
  ASSERT_EQ(::symlink("dirlink/link1", (dir / "link2").c_str()), 0);  // a chain
  ASSERT_EQ(::symlink("created.txt", (dir / "dangling").c_str()), 0);

  EXPECT_EQ(Convert(in, dir / "link2"), 1);
  EXPECT_EQ(ReadFile(dir / "target.txt"), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link1"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link2"));

  EXPECT_EQ(Convert(in, dir / "dangling"), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
  EXPECT_EQ(ReadFile(dir / "created.txt"), "new\r\n");

  // A link to itself never resolves to a file, so it fails as an output that cannot be created.
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  EXPECT_EQ(Convert(in, dir / "loop"), -2);
}

TEST_F(FileConversionTest, KeepsTheOwnerAndPermissionBitsOfTheFileItReplaces) {
  WriteFile(in, "a\n");
  WriteFile(out, "old");
  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  // Only root may give a file away; any other user checks the mode alone, against an owner that is
  // their own.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(out.c_str(), 04751), 0);  // set after chown, which clears it
  }
  struct stat before {};
  ASSERT_EQ(::stat(out.c_str(), &before), 0);
  EXPECT_EQ(Convert(in, out), 1);
  struct stat after {};
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  // A new inode number shows that the owner and mode compared below were carried over to another
  // file, not merely left in place.
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file";
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

TEST_F(FileConversionTest, GivesANewFileTheModeThatTheUmaskAllows) {
  WriteFile(in, "a\n");
  // The umask belongs to the whole process, so it is put back before any check can leave the test.
  const mode_t old_umask = ::umask(027);
  const std::int32_t result = Convert(in, out);
  ::umask(old_umask);
  EXPECT_EQ(result, 1);
  struct stat info {};
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  // 0666 without the bits of 027 is 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileConversionTest, WritesDevicesAndPipesDirectly) {
  WriteFile(in, "a\nb\n");
  EXPECT_EQ(Convert(in, "/dev/null"), 2);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  std::string received;
  // Opening a FIFO for writing blocks until someone opens it for reading, so the reader needs its
  // own thread. It sees the end once the writer closes, and received may be read only after the
  // join.
  std::thread reader([&] { received = ReadFile(fifo); });
  EXPECT_EQ(Convert(in, fifo), 2);
  reader.join();
  EXPECT_EQ(received, "a\r\nb\r\n");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(FileConversionTest, AFullDiskIsAWriteError) {
  WriteFile(in, "a\n");
  // This device opens normally and fails each write with "no space left", hence -4 and not -2.
  EXPECT_EQ(Convert(in, "/dev/full"), -4);
}

// A small file system that fills up part-way: -4, the old output stays, and
// the temporary file is gone.
TEST_F(FileConversionTest, AFullFileSystemKeepsTheOldOutput) {
  const std::string small = dir / "small";
  const SmallFileSystem tmpfs(small, "size=64k");
  if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  WriteFile(small + "/out.txt", "kept");
  WriteFile(in, std::string(1 << 20, 'x') + "\n");
  EXPECT_EQ(Convert(in, small + "/out.txt"), -4);
  EXPECT_EQ(ReadFile(small + "/out.txt"), "kept");
  EXPECT_EQ(std::filesystem::directory_iterator(small)->path().filename(), "out.txt");
  // The line above looks at the first entry only; the count of one makes it the whole directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(small), {}), 1);
}

// A target with two links is written in place; on a small file system that
// cannot hold the converted copy, or cannot reserve the room for the new
// content in the target, the target stays byte for byte as it was.
TEST_F(FileConversionTest, AFullFileSystemLeavesATargetWrittenInPlaceAsItWas) {
  const std::string small = dir / "small";
  const SmallFileSystem tmpfs(small, "size=256k");
  if (!tmpfs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string target = small + "/out.txt";
  const std::string old_content = std::string(16 << 10, 'o') + "\n";
  // 200 KiB fits beside the 16 KiB target in 256 KiB, but a second 200 KiB does not, so the copy
  // succeeds and the reservation fails. 1 MiB does not fit even once, so the copy itself fails.
  for (const std::size_t input_size : {std::size_t{200} << 10, std::size_t{1} << 20}) {
    SCOPED_TRACE(input_size);
    WriteFile(target, old_content);
    // The second name is removed at the end of each round, since link() fails when the name
    // already exists.
    ASSERT_EQ(::link(target.c_str(), (small + "/other.txt").c_str()), 0);
    WriteFile(in, std::string(input_size, 'x') + "\n");
    EXPECT_EQ(Convert(in, target), -4);
    EXPECT_TRUE(ReadFile(target) == old_content);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(small), {}), 2);
    ::unlink((small + "/other.txt").c_str());
  }
}

// Root may write any file, except an immutable one: the system, not the
// permission bits, says whether the target can be written.
TEST_F(FileConversionTest, AnImmutableTargetCannotBeCreatedEvenByRoot) {
  WriteFile(in, "a\n");
  WriteFile(out, "kept");
  if (RunShell("chattr +i " + out).exit_code != 0) GTEST_SKIP() << "chattr +i does not work here";
  const std::int32_t result = Convert(in, out);
  // An immutable file cannot be deleted either, so the flag is cleared before the checks and
  // before the scratch directory goes.
  RunShell("chattr -i " + out);
  EXPECT_EQ(result, -2);
  EXPECT_EQ(ReadFile(out), "kept");
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", "out.txt"}));
}

}  // namespace
