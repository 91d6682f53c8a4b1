// While a conversion runs, the output's new content is private and has no
// name; a conversion stopped at any point leaves the directory as it was and
// the old output intact.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <tuple>

#include "ActingUser.h"
#include "ByteAtATimeModel.h"
#include "ScratchFiles.h"
#include "SlowConversion.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;
const std::string kOld = "the old secret content\n";

// What stands at the output path before the conversion: a file with one name, a file with a second
// hard link, or nothing at all.
enum class Route { Replace, InPlace, New };

std::string RouteName(Route route) {
  return route == Route::Replace ? "Replaced" : route == Route::InPlace ? "InPlace" : "New";
}
// Shown by name in the test listing and in failures.
void PrintTo(Route route, std::ostream* os) { *os << RouteName(route); }

// A private output owned by `user`; a second link makes it one written in
// place. For a new output, only the directory.
struct PrivateOutput {
  PrivateOutput(const ActingUser& user, Route route) {
    if (route == Route::New) {
      ::stat(dir.path().c_str(), &before);
      // The directory lends only its device number here; inode zero says that no old output exists
      // yet.
      before.st_ino = 0;
      return;
    }
    WriteFile(path, kOld);
    ::chown(path.c_str(), user.uid(), user.uid());
    ::chmod(path.c_str(), 0600);
    // Replacing out.txt by a rename would leave other.txt on the old inode, so the two names keep
    // one content only when the file itself is written.
    if (route == Route::InPlace) ::link(path.c_str(), (dir / "other.txt").c_str());
    ::stat(path.c_str(), &before);
  }
  // Must stay declared above path, whose initialiser uses it: members are initialised in the order
  // of their declaration.
  ScratchDir dir;
  const std::string path = dir / "out.txt";
  struct stat before {};
};

class PrivacyTest : public testing::TestWithParam<std::tuple<ActingUser, Route>> {};

TEST_P(PrivacyTest, NobodyElseCanOpenTheNewContentWhileItIsWritten) {
  const auto& [user, route] = GetParam();
  if (const std::string reason = user.Unavailable(); !reason.empty()) GTEST_SKIP() << reason;
  const RunnableCommand convert(kConvert);
  PrivateOutput output(user, route);
  const std::set<std::string> tree = output.dir.Tree();

  SlowConversion conversion(user.Prefix() + convert.path(), output.path);
  // More than the converter holds back, so that some of it is written.
  const std::string line(99, 'x');
  std::string text;
  // A line is 99 + 2 + 1 = 102 bytes, 4,080,000 in all; converted it loses two blanks and gains a
  // carriage return, which makes 101 bytes and 4,040,000.
  for (int i = 0; i < 40000; ++i) text += line + "  \n";
  // The text ends with a whole line, so the result for the later "the end" line can simply be
  // appended to this.
  const std::string converted = ConvertByteAtATime(text).output;
  conversion.Feed(text);
  // The input has not been ended, so the conversion cannot have finished when its files are looked
  // at.
  const std::vector<struct stat> open_files =
      conversion.OpenFilesOn(output.before.st_dev, output.before.st_ino, 1);
  ASSERT_FALSE(open_files.empty()) << "no output file seen";
  bool some_content = false;
  for (const struct stat& file : open_files) {
    // The mask keeps the bits of group and others: 0600 gives 0, while 0640 would leave 040 and
    // fail.
    EXPECT_EQ(file.st_mode & 077, 0u) << std::oct << file.st_mode;
    EXPECT_EQ(file.st_uid, user.uid());
    some_content = some_content || file.st_size > 0;
  }
  EXPECT_TRUE(some_content);
  EXPECT_EQ(output.dir.Tree(), tree) << "the new content has a name";
  conversion.Feed("the end\n");
  conversion.EndInput();
  const int status = conversion.Wait();

  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
  EXPECT_TRUE(ReadFile(output.path) == converted + "the end\r\n");
  struct stat after {};
  ::stat(output.path.c_str(), &after);
  // The umask can only be read by setting it, so it is put back at once.
  const mode_t umask = ::umask(0);
  ::umask(umask);
  // A new file ends with the ordinary mode, 0644 under a umask of 022, although it was private
  // while being written.
  EXPECT_EQ(after.st_mode & 07777, route == Route::New ? 0666 & ~umask : 0600u);
  if (route != Route::New) {
    EXPECT_EQ(output.dir.Tree(), tree);
  }
}

INSTANTIATE_TEST_SUITE_P(Output, PrivacyTest,
                         testing::Combine(testing::Values(kRoot, kNobody),
                                          testing::Values(Route::Replace, Route::InPlace, Route::New)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  RouteName(std::get<1>(info.param));
                         });

// Where in the conversion the signal comes.
enum class Moment { BeforeAnyInput, PartWay, AllInputBeforeItsEnd };

const char* MomentName(Moment moment) {
  switch (moment) {
    case Moment::BeforeAnyInput:
      return "BeforeAnyInput";
    case Moment::PartWay:
      return "PartWay";
    case Moment::AllInputBeforeItsEnd:
      return "AllInputBeforeItsEnd";
  }
  return "";
}
void PrintTo(Moment moment, std::ostream* os) { *os << MomentName(moment); }

class StoppedConversionTest : public testing::TestWithParam<std::tuple<int, Moment, Route>> {};

TEST_P(StoppedConversionTest, LeavesTheDirectoryAndTheOldOutputAsTheyWere) {
  const auto& [signal_number, moment, route] = GetParam();
  PrivateOutput output(kRoot, route);
  const std::set<std::string> tree = output.dir.Tree();

  SlowConversion conversion(kConvert, output.path);
  if (moment != Moment::BeforeAnyInput) conversion.Feed(std::string(300000, 'x') + " \n");
  // EndInput is not called for any moment, so even here the converter is stopped while it still
  // waits for input.
  if (moment == Moment::AllInputBeforeItsEnd) conversion.Feed("the last line");
  // A signal sent before an output file is open could end the program with nothing yet to leave
  // behind.
  ASSERT_FALSE(conversion.OpenFilesOn(output.before.st_dev, output.before.st_ino).empty());
  conversion.Signal(signal_number);
  const int status = conversion.Wait();

  // The process must die of the signal itself; an ordinary exit with a code such as 143 does not
  // pass.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
  EXPECT_EQ(ReadFile(output.path), kOld);
  if (route == Route::InPlace) {
    EXPECT_EQ(ReadFile(output.dir / "other.txt"), kOld);
  }
  EXPECT_EQ(output.dir.Tree(), tree);
}

// Route::New is left out because the test expects the old content at the output path; 3 signals, 3
// moments and 2 routes give 18 cases.
INSTANTIATE_TEST_SUITE_P(
    Output, StoppedConversionTest,
    testing::Combine(testing::Values(SIGKILL, SIGTERM, SIGINT),
                     testing::Values(Moment::BeforeAnyInput, Moment::PartWay, Moment::AllInputBeforeItsEnd),
                     testing::Values(Route::Replace, Route::InPlace)),
    [](const auto& info) {
      // SIGKILL, PartWay and Replace give the name KILLPartWayReplaced.
      return std::string(sigabbrev_np(std::get<0>(info.param))) + MomentName(std::get<1>(info.param)) +
             RouteName(std::get<2>(info.param));
    });

}  // namespace
