// FAT-like file systems through FUSE (exFAT, vfat): no unnamed files, no
// hard links, no rename that refuses to replace, no exchange, no modes of
// their own. A new output and an existing one are written there all the
// same, and nothing is left beside them; a full one leaves the output as it
// was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ByteAtATimeModel.h"
#include "LoopFileSystem.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TextLines.h"

namespace {

using Names = std::set<std::string>;

const std::string kConvert = VESPREL_CONVERT_PATH;

struct FatLikeCase {
  const FileSystemKind* kind;
  const char* full_disk_reason;  // what the driver says when no room is left
};

class FatLikeFileSystemTest : public testing::TestWithParam<FatLikeCase> {
 protected:
  void SetUp() override {
    if (!fs_.Unavailable().empty()) GTEST_SKIP() << fs_.Unavailable();
  }
  LoopFileSystem fs_{*GetParam().kind};
  ScratchDir dir_;
};

TEST_P(FatLikeFileSystemTest, WritesNewAndExistingOutputsAndLeavesNothingBeside) {
  const std::string input = "one  \ntwo\r\nthree\t\rfour";
  WriteFile(dir_ / "in.txt", input);
  WriteFile(fs_ / "old.txt", "old\n");
  for (const char* name : {"new.txt", "old.txt"}) {
    SCOPED_TRACE(name);
    const ShellResult result = RunShell(kConvert + " " + dir_ / "in.txt" + " " + fs_ / name);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(ReadFile(fs_ / name), ConvertByteAtATime(input).output);
  }
  EXPECT_EQ(EntriesOf(fs_.path()), (Names{"new.txt", "old.txt"}));
}

TEST_P(FatLikeFileSystemTest, AFullOneLeavesTheOutputAndNothingBeside) {
  WriteFile(dir_ / "in.txt", LinesOfText(3 << 20));
  const std::string old_content = LinesOfText(1 << 20);
  WriteFile(fs_ / "out.txt", old_content);
  fs_.FillLeaving(1 << 20);
  const Names entries = EntriesOf(fs_.path());

  const ShellResult result = RunShell(kConvert + " " + dir_ / "in.txt" + " " + fs_ / "out.txt");

  EXPECT_EQ(result.exit_code, 4) << result.err;
  EXPECT_EQ(result.err, "Can NOT Write Output File\nvesprel-convert: cannot write '" + fs_ / "out.txt" + "': " +
                            GetParam().full_disk_reason + "\n");
  EXPECT_TRUE(ReadFile(fs_ / "out.txt") == old_content);
  EXPECT_EQ(EntriesOf(fs_.path()), entries);
}

// fusefat answers a full disk with EPERM.
INSTANTIATE_TEST_SUITE_P(Fuse, FatLikeFileSystemTest,
                         testing::Values(FatLikeCase{&kExfatFuse, "No space left on device"},
                                         FatLikeCase{&kVfatFuse, "Operation not permitted"}),
                         [](const testing::TestParamInfo<FatLikeCase>& info) {
                           return std::string(info.param.kind->name);
                         });

}  // namespace
