// An ordinary user (nobody) converting into a file whose identity it could
// not put back: a file capability (only a privileged process may set one,
// and writing clears it), or the set-group-ID bit of a group the user is not
// in (writing clears it, and the user may not set it again). Replaced or
// written in place, the file would lose it: the conversion is refused with
// the system's reason and the file stays as it was. Where the user may put
// it back (the bit of its own group), the file is converted and keeps it.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "FileState.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

struct IdentityCase {
  const char* what;
  const char* setup;  // shell, run by root on "out", which nobody owns
  bool second_link;   // "out" has another name, so it is written in place
  bool keepable;
};

void PrintTo(const IdentityCase& param, std::ostream* os) { *os << param.what; }

const IdentityCase kCases[] = {
    {"Capability", "setcap cap_net_raw+ep out", false, false},
    {"CapabilityInPlace", "setcap cap_net_raw+ep out", true, false},
    {"SetGroupIdOfAnotherGroup", "chgrp 0 out && chmod 2775 out", false, false},
    {"SetGroupIdOfAnotherGroupInPlace", "chgrp 0 out && chmod 2775 out", true, false},
    {"SetGroupIdOfItsOwnGroup", "chgrp 4 out && chmod 2775 out", false, true},
    {"SetGroupIdOfItsOwnGroupInPlace", "chgrp 4 out && chmod 2775 out", true, true},
};

class UnrestorableIdentityTest : public testing::TestWithParam<IdentityCase> {};

TEST_P(UnrestorableIdentityTest, IsRefusedBeforeAnythingChanges) {
  const IdentityCase& param = GetParam();
  if (const std::string reason = kNobody.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  if (!HaveTool("setcap")) GTEST_SKIP() << "setcap is not installed (tools/install-deps installs it)";
  ScratchDir dir;
  const RunnableCommand command(kConvert);
  const std::string input = "new  \ntext\n";
  WriteFile(dir / "in.txt", input);
  const std::string out = dir / "out";
  WriteFile(out, "old\n");
  ASSERT_EQ(::chown(out.c_str(), kNobody.uid(), kNobody.uid()), 0);
  ASSERT_EQ(RunShell("cd " + dir.path() + " && " + param.setup + " && touch -d 2001-02-03T04:05:06 out").exit_code,
            0);
  if (param.second_link) {
    ASSERT_EQ(::link(out.c_str(), (dir / "link").c_str()), 0);
  }
  const FileState before = FileState::Of(out);
  const std::set<std::string> entries = dir.Entries();

  const ShellResult result = RunShell(kNobody.Prefix() + command.path() + " " + dir / "in.txt" + " " + out);

  const FileState after = FileState::Of(out);
  if (param.keepable) {
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(after.bytes, ConvertByteAtATime(input).output);
    EXPECT_EQ(after.mode, before.mode);
    EXPECT_EQ(after.group, before.group);
  } else {
    EXPECT_EQ(result.exit_code, 2) << result.err;
    EXPECT_EQ(result.err,
              "Can NOT Create Output File\nvesprel-convert: cannot create '" + out + "': its capability or set-ID bit could not be put back\n");
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(dir.Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(Nobody, UnrestorableIdentityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.what; });

}  // namespace
