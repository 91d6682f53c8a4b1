// A full disk, as root, on ext4, btrfs and XFS made from loop images: the
// output is written in place (it has a second link) or replaced (it has
// one). Where the new content cannot have the room it needs, the conversion
// fails with the system's reason and the output stays as it was in every
// way a user could tell: bytes, times, the blocks it holds, its folder.
// Where it fits, it is converted.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "ByteAtATimeModel.h"
#include "FileState.h"
#include "LoopFileSystem.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TextLines.h"

namespace {

using Names = std::set<std::string>;

const std::string kConvert = VESPREL_CONVERT_PATH;
constexpr long long kMiB = 1 << 20;

struct FullDiskCase {
  const char* what;
  const FileSystemKind* kind;
  bool second_link;       // the output has another name, so it is written in place
  long long old_size;     // of the output's old content
  long long new_size;     // of the input; the converted text is about as long
  long long left;         // room an ordinary writer may still use before the conversion
  bool fits;              // the conversion can succeed
};

void PrintTo(const FullDiskCase& param, std::ostream* os) { *os << param.what; }

// 3 MiB of new text needs 3 MiB for the converted copy and, in place, room
// for what grows past the old content, or, on a copy-on-write file system,
// for all of it again: 4.5 MiB left is too little for either.
const FullDiskCase kCases[] = {
    {"Ext4InPlaceGrowing", &kExt4, true, 1 * kMiB, 3 * kMiB, 9 * kMiB / 2, false},
    {"Ext4InPlaceSameSize", &kExt4, true, 3 * kMiB, 3 * kMiB, 9 * kMiB / 2, true},
    {"Ext4Replaced", &kExt4, false, 1 * kMiB, 3 * kMiB, 2 * kMiB, false},
    {"BtrfsInPlaceGrowing", &kBtrfs, true, 1 * kMiB, 3 * kMiB, 9 * kMiB / 2, false},
    {"BtrfsInPlaceSameSize", &kBtrfs, true, 3 * kMiB, 3 * kMiB, 9 * kMiB / 2, false},
    {"BtrfsReplaced", &kBtrfs, false, 1 * kMiB, 3 * kMiB, 2 * kMiB, false},
    {"BtrfsInPlaceWithRoom", &kBtrfs, true, 1 * kMiB, 3 * kMiB, 12 * kMiB, true},
    {"XfsInPlaceGrowing", &kXfs, true, 1 * kMiB, 3 * kMiB, 9 * kMiB / 2, false},
    {"XfsInPlaceSameSize", &kXfs, true, 3 * kMiB, 3 * kMiB, 9 * kMiB / 2, true},
    {"XfsReplaced", &kXfs, false, 1 * kMiB, 3 * kMiB, 2 * kMiB, false},
};

class FullDiskTest : public testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, LeavesTheOutputAsItWasOrConvertsIt) {
  const FullDiskCase& param = GetParam();
  LoopFileSystem fs(*param.kind);
  if (!fs.Unavailable().empty()) GTEST_SKIP() << fs.Unavailable();
  ScratchDir dir;
  const std::string input = LinesOfText(static_cast<std::size_t>(param.new_size), 'n');
  WriteFile(dir / "in.txt", input);
  const std::string target = fs / "out.txt";
  WriteFile(target, LinesOfText(static_cast<std::size_t>(param.old_size), 'o'));
  if (param.second_link) {
    ASSERT_EQ(::link(target.c_str(), (fs / "link.txt").c_str()), 0);
  }
  // Times from long ago, so that "now" cannot pass for them.
  ASSERT_EQ(RunShell("touch -a -d 2001-02-03T04:05:06.7 " + target + " && touch -m -d 2002-03-04T05:06:07.8 " +
                     target).exit_code, 0);
  fs.FillLeaving(param.left);
  const FileState before = FileState::Of(target);
  const Names entries = EntriesOf(fs.path());

  const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + target);

  if (param.fits) {
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_TRUE(ReadFile(target) == ConvertByteAtATime(input).output);
  } else {
    EXPECT_EQ(result.exit_code, 4) << result.err;
    EXPECT_EQ(result.err,
              "Can NOT Write Output File\nvesprel-convert: cannot write '" + target + "': No space left on device\n");
    EXPECT_EQ(FileState::Of(target), before);
  }
  EXPECT_EQ(EntriesOf(fs.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, FullDiskTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FullDiskCase>& info) { return info.param.what; });

}  // namespace
