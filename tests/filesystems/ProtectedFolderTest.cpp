// A sticky folder every user may write to (/tmp, a shared upload folder)
// with the kernel's protections on (fs.protected_regular and
// fs.protected_fifos): root converting into a regular file or a FIFO that
// another user put at the output's name is refused with the system's
// reason, as the shell's ">" is, and that file or FIFO gets nothing. The
// file's owner is not refused, nor is root where the protections are off.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "FileState.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "SysctlSetting.h"
#include "system/FdIo.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;
const std::string kPlanter = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

struct PlantedCase {
  const char* what;
  const char* plant;  // shell, run by nobody in the sticky folder: makes "out"
  bool protections;   // fs.protected_regular and fs.protected_fifos are 1
  bool by_owner;      // nobody converts, else root
  int exit_code;
};

void PrintTo(const PlantedCase& param, std::ostream* os) { *os << param.what; }

// What a FIFO's reader opened without blocking can read now.
std::string ReadAvailable(int fd) {
  std::string bytes;
  char block[4096];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(got));
  return bytes;
}

const PlantedCase kCases[] = {
    {"RootIntoAnotherUsersFile", "echo theirs >out && chmod 666 out", true, false, 2},
    {"RootIntoAnotherUsersFifo", "mkfifo -m 666 out", true, false, 2},
    {"OwnerIntoTheirOwnFile", "echo theirs >out && chmod 666 out", true, true, 0},
    {"RootIntoAnotherUsersFileUnprotected", "echo theirs >out && chmod 666 out", false, false, 0},
    {"RootIntoAnotherUsersFifoUnprotected", "mkfifo -m 666 out", false, false, 0},
};

class ProtectedFolderTest : public testing::TestWithParam<PlantedCase> {};

TEST_P(ProtectedFolderTest, AppliesTheKernelsProtections) {
  const PlantedCase& param = GetParam();
  if (const std::string reason = kNobody.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const char* value = param.protections ? "1" : "0";
  const SysctlSetting regular("fs/protected_regular", value);
  const SysctlSetting fifos("fs/protected_fifos", value);
  if (!regular.Set() || !fifos.Set()) GTEST_SKIP() << "cannot set fs.protected_regular and fs.protected_fifos";
  ScratchDir dir;
  const RunnableCommand command(kConvert);
  const std::string shared = dir / "shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(RunShell("cd " + shared + " && " + kPlanter + "sh -c '" + param.plant + "'").exit_code, 0);
  const std::string input = "root's  \ntext\n";
  WriteFile(dir / "in.txt", input);
  const std::string out = shared + "/out";
  struct stat planted {};
  ASSERT_EQ(::stat(out.c_str(), &planted), 0);
  const bool fifo = S_ISFIFO(planted.st_mode);
  // The other user's end of their FIFO, open before the conversion.
  const UniqueFd reader(fifo ? ::open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1);
  const FileState before = FileState::Of(out);

  const std::string user = param.by_owner ? kNobody.Prefix() : "";
  const ShellResult result = RunShell(user + command.path() + " " + dir / "in.txt" + " " + out);

  EXPECT_EQ(result.exit_code, param.exit_code) << result.err;
  const std::string converted = ConvertByteAtATime(input).output;
  const FileState after = FileState::Of(out);
  const std::string received = fifo ? ReadAvailable(reader.get()) : after.bytes;
  if (param.exit_code == 0) {
    EXPECT_EQ(received, converted);
  } else {
    EXPECT_EQ(result.err, "Can NOT Create Output File\nvesprel-convert: cannot create '" + out +
                              "': Permission denied\n");
    EXPECT_EQ(received, fifo ? "" : "theirs\n");
    if (!fifo) {
      EXPECT_EQ(after, before);
    }
  }
  EXPECT_EQ(EntriesOf(shared), (std::set<std::string>{"out"}));
}

INSTANTIATE_TEST_SUITE_P(StickyFolder, ProtectedFolderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlantedCase>& info) { return info.param.what; });

}  // namespace
