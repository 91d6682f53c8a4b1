// Outputs whose names are near the longest a name may be (NAME_MAX, 255
// bytes): the converted copy that stands beside a file written in place,
// and the copy kept when the name was taken meanwhile, get names that fit,
// made from the start of the output's name, and the message gives the kept
// copy's whole path.

#include <gtest/gtest.h>

#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ByteAtATimeModel.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TextLines.h"
#include "SlowConversion.h"

namespace {

using Names = std::set<std::string>;

const std::string kConvert = VESPREL_CONVERT_PATH;
constexpr char kKeptPrefix[] = "vesprel-convert: the converted text is kept in ";
const std::string kLongName = std::string(NAME_MAX - 5, 'n') + ".txt";  // 254 bytes

TEST(LongNameTest, AFileWithLinksIsWrittenInPlace) {
  ScratchDir dir;
  const std::string input = "new  \ntext\n";
  WriteFile(dir / "in.txt", input);
  WriteFile(dir / kLongName, "old\n");
  ASSERT_EQ(::link((dir / kLongName).c_str(), (dir / "link.txt").c_str()), 0);

  const ShellResult result = RunShell(kConvert + " " + dir / "in.txt" + " " + dir / kLongName);

  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(dir / "link.txt"), ConvertByteAtATime(input).output);
  EXPECT_EQ(dir.Entries(), (Names{"in.txt", kLongName, "link.txt"}));
}

TEST(LongNameTest, TheCopyKeptWhenTheNameWasTakenHasANameThatFits) {
  ScratchDir dir;
  ScratchDir streams;
  const std::string errors = streams / "err";
  const std::string text = LinesOfText(4 << 20);  // more than is held back before the output is written
  SlowConversion conversion(kConvert, dir / kLongName, errors);
  ASSERT_TRUE(conversion.Feed(text));
  struct stat device {};
  ASSERT_EQ(::stat(dir.path().c_str(), &device), 0);
  ASSERT_FALSE(conversion.OpenFilesOn(device.st_dev, 0, 1).empty()) << "no output file seen";
  WriteFile(dir / kLongName, "theirs\n");
  conversion.EndInput();
  const int status = conversion.Wait();

  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 4);
  const std::string message = ReadFile(errors);
  const std::size_t at = message.find(kKeptPrefix);
  ASSERT_NE(at, std::string::npos) << message;
  const std::size_t start = at + sizeof kKeptPrefix - 1;
  const std::string kept = message.substr(start, message.find('\n', start) - start);
  ASSERT_EQ(kept.rfind(dir.path() + "/", 0), 0u) << kept;
  const std::string kept_name = kept.substr(dir.path().size() + 1);
  EXPECT_LE(kept_name.size(), static_cast<std::size_t>(NAME_MAX));
  EXPECT_EQ(kept_name.substr(0, 100), kLongName.substr(0, 100));
  EXPECT_TRUE(ReadFile(kept) == ConvertByteAtATime(text).output);
  EXPECT_EQ(ReadFile(dir / kLongName), "theirs\n");
  EXPECT_EQ(dir.Entries(), (Names{kLongName, kept_name}));
}

}  // namespace
