// An existing output keeps what makes it the user's file: owner, group, mode,
// ACL and other extended attributes, hard links. It is replaced by a new file
// only when that file is indistinguishable from it, and written in place
// otherwise. Run as root and as an ordinary user with a supplementary group.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>
#include <cstring>
#include <map>
#include <ostream>
#include <string>

#include "ActingUser.h"
#include "RunShell.h"
#include "ScratchFiles.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;
constexpr char kInput[] = "a \nb\t\r\n";
constexpr char kConverted[] = "a\r\nb\r\n";

// What the user sees of a file beyond its content.
struct Identity {
  struct stat status {};
  std::map<std::string, std::string> attributes;
  int flags = 0;  // chattr's
};

Identity IdentityOf(const std::string& path) {
  Identity identity;
  ::stat(path.c_str(), &identity.status);
  char names[4096];
  const ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
    char value[4096];
    const ssize_t length = ::getxattr(path.c_str(), names + at, value, sizeof value);
    identity.attributes[names + at] = std::string(value, length > 0 ? length : 0);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::ioctl(fd, FS_IOC_GETFLAGS, &identity.flags);
    ::close(fd);
  }
  return identity;
}

// Prepares the output in `dir` for `user`: its path, a second link to it
// (or ""), and a reason to skip (or "").
struct Prepared {
  std::string output;
  std::string other_link;
  std::string skip;
};

struct IdentityCase {
  const char* what;
  std::function<Prepared(const ScratchDir& dir, const ActingUser& user)> prepare;
  bool in_place;          // the target keeps its inode
  bool output_is_input;   // the output is also the file converted
  bool ordinary_only;     // root may do what makes the case
};

struct IdentityParam {
  IdentityCase test;
  ActingUser user;
};

void PrintTo(const IdentityParam& param, std::ostream* os) { *os << param.test.what << param.user.name; }

std::string Shell(const std::string& command) {
  return RunShell(command).exit_code == 0 ? "" : command + " does not work here";
}

Prepared OwnedFile(const ScratchDir& dir, const ActingUser& user, gid_t group, mode_t mode) {
  const std::string out = dir / "out.txt";
  WriteFile(out, "old content, longer than the new\n");
  ::chown(out.c_str(), user.uid(), group);
  ::chmod(out.c_str(), mode);  // after chown, which clears set-user-ID
  return {out, "", ""};
}

// An owned file in the user's supplementary group with a second link to it,
// so that it is written in place.
Prepared OwnedFileWithSecondLink(const ScratchDir& dir, const ActingUser& user, mode_t mode) {
  Prepared p = OwnedFile(dir, user, user.supplementary_group(), mode);
  p.other_link = dir / "other.txt";
  ::link(p.output.c_str(), p.other_link.c_str());
  return p;
}

const IdentityCase kCases[] = {
    {"GroupModeAclAndUserAttribute",
     [](const ScratchDir& dir, const ActingUser& user) {
       Prepared p = OwnedFile(dir, user, user.supplementary_group(), 0640);
       p.skip = Shell("setfacl -m u:1234:r " + p.output) +
                Shell("setfattr -n user.note -v kept " + p.output);
       return p;
     },
     false, false, false},
    {"SetUserIdBit",
     [](const ScratchDir& dir, const ActingUser& user) {
       return OwnedFile(dir, user, user.supplementary_group(), 04750);
     },
     false, false, false},
    {"TwoHardLinks",
     [](const ScratchDir& dir, const ActingUser& user) { return OwnedFileWithSecondLink(dir, user, 0644); },
     true, false, false},
    {"OwnedByAnotherUserOfTheGroup",
     [](const ScratchDir& dir, const ActingUser&) {
       return OwnedFile(dir, kRoot, 4, 0664);
     },
     true, false, true},
    {"WritableFileInAClosedDirectory",
     [](const ScratchDir& dir, const ActingUser& user) {
       ::mkdir((dir / "closed").c_str(), 0755);
       Prepared p{dir / "closed/out.txt", "", ""};
       WriteFile(p.output, "old\n");
       ::chmod(p.output.c_str(), 0666);
       // Root writes any directory but an immutable one.
       if (!user.ordinary) p.skip = Shell("chattr +i " + dir / "closed");
       return p;
     },
     true, false, false},
    {"AnotherUsersFileInAStickyDirectory",
     [](const ScratchDir& dir, const ActingUser&) {
       ::mkdir((dir / "sticky").c_str(), 0777);
       ::chmod((dir / "sticky").c_str(), 01777);
       Prepared p{dir / "sticky/out.txt", "", ""};
       WriteFile(p.output, "old\n");
       ::chmod(p.output.c_str(), 0666);
       return p;
     },
     true, false, true},
    // Writing clears a capability: it is set again after writing in place,
    // and carried by the new file of a replacement.
    {"CapabilityOnTwoLinks",
     [](const ScratchDir& dir, const ActingUser& user) {
       Prepared p = OwnedFileWithSecondLink(dir, user, 0755);
       p.skip = user.ordinary ? "only root may set a capability" : Shell("setcap cap_net_raw+ep " + p.output);
       return p;
     },
     true, false, false},
    {"CapabilityOneLink",
     [](const ScratchDir& dir, const ActingUser& user) {
       Prepared p = OwnedFile(dir, user, user.supplementary_group(), 0755);
       p.skip = user.ordinary ? "only root may set a capability" : Shell("setcap cap_net_raw+ep " + p.output);
       return p;
     },
     false, false, false},
    {"NoDumpNoAtimeSyncFlags",
     [](const ScratchDir& dir, const ActingUser& user) {
       Prepared p = OwnedFile(dir, user, user.supplementary_group(), 0644);
       p.skip = Shell("chattr +dAS " + p.output);
       return p;
     },
     false, false, false},
    {"SameFileReplaced",
     [](const ScratchDir& dir, const ActingUser& user) {
       return OwnedFile(dir, user, user.supplementary_group(), 0640);
     },
     false, true, false},
    {"SameFileInPlace",
     [](const ScratchDir& dir, const ActingUser& user) { return OwnedFileWithSecondLink(dir, user, 0640); },
     true, true, false},
};

class OutputIdentityTest : public testing::TestWithParam<IdentityParam> {
 protected:
  void TearDown() override { RunShell("chattr -i " + dir / "closed"); }

  ScratchDir dir;
};

TEST_P(OutputIdentityTest, IsKept) {
  const IdentityCase& test = GetParam().test;
  const ActingUser& user = GetParam().user;
  if (const std::string reason = user.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const RunnableCommand convert(kConvert);
  const Prepared prepared = test.prepare(dir, user);
  if (!prepared.skip.empty()) GTEST_SKIP() << prepared.skip;
  const std::string input = test.output_is_input ? prepared.output : dir / "in.txt";
  if (test.output_is_input) {
    const Identity kept = IdentityOf(input);
    WriteFile(input, kInput);  // the content only: the file is the same
    ASSERT_EQ(IdentityOf(input).status.st_ino, kept.status.st_ino);
  } else {
    WriteFile(input, kInput);
    ::chmod(input.c_str(), 0644);
  }
  const Identity before = IdentityOf(prepared.output);
  const std::set<std::string> tree = dir.Tree();

  const ShellResult result = RunShell(user.Prefix() + convert.path() + " " + input + " " + prepared.output);

  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(prepared.output), kConverted);
  if (!prepared.other_link.empty()) {
    EXPECT_EQ(ReadFile(prepared.other_link), kConverted);
  }
  const Identity after = IdentityOf(prepared.output);
  EXPECT_EQ(after.status.st_ino == before.status.st_ino, test.in_place);
  EXPECT_EQ(after.status.st_uid, before.status.st_uid);
  EXPECT_EQ(after.status.st_gid, before.status.st_gid);
  EXPECT_EQ(after.status.st_mode, before.status.st_mode);
  EXPECT_EQ(after.status.st_nlink, before.status.st_nlink);
  EXPECT_EQ(after.attributes, before.attributes);
  EXPECT_EQ(after.flags, before.flags);
  EXPECT_EQ(dir.Tree(), tree) << "a temporary file was left";
}

std::vector<IdentityParam> AllCases() {
  std::vector<IdentityParam> params;
  for (const IdentityCase& test : kCases) {
    if (!test.ordinary_only) params.push_back({test, kRoot});
    params.push_back({test, kNobody});
  }
  return params;
}

INSTANTIATE_TEST_SUITE_P(Output, OutputIdentityTest, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<IdentityParam>& info) {
                           return std::string(info.param.test.what) + "As" + info.param.user.name;
                         });

}  // namespace
