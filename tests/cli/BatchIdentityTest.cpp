// vesprel-convert -i and --check convert each file once, whatever names lead
// to it (the same name twice, "./" before it, hard links, a symbolic link
// and its target), and skip symbolic links unless told to follow them, so
// that a list of a tree's names never writes outside the tree through a link.
// The two-name form writes through a link the user named.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"
#include "TreeContent.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

constexpr char kOld[] = "a \nb\n";
constexpr char kConverted[] = "a\r\nb\r\n";
constexpr char kOneFile[] = "printf 'a \\nb\\n' >s.txt";
constexpr char kLinkAndTarget[] = "printf 'a \\nb\\n' >t.txt && ln -s t.txt l.txt";

struct NamesCase {
  const char* what;
  std::string setup;  // shell, in the scratch directory
  std::string arguments;
  std::string input;  // standard input
  int exit_code;
  std::string out;
  std::string err;
  TreeMap tree;  // every file and link afterwards
};

void PrintTo(const NamesCase& names, std::ostream* os) { *os << names.what; }

std::string Skipped(const std::string& name, const std::string& why) {
  return "vesprel-convert: skipping '" + name + "': " + why + "\n";
}

// Where two names of one file are converted on threads of their own, either
// may reach the file first and be the one converted; the cases that show which
// name the note gives run on one thread.
const NamesCase kCases[] = {
    {"SameNameTwice", kOneFile, "-i s.txt s.txt", "", 0, "s.txt: Total Lines Processed = 2\n",
     Skipped("s.txt", "same file as 's.txt'") + "1 file converted, 1 skipped as named before\n",
     {{"s.txt", kConverted}}},
    {"ThreeNamesOfOneFile", kOneFile, "-i -j 1 s.txt ./s.txt s.txt", "", 0, "s.txt: Total Lines Processed = 2\n",
     Skipped("./s.txt", "same file as 's.txt'") + Skipped("s.txt", "same file as 's.txt'") +
         "1 file converted, 2 skipped as named before\n",
     {{"s.txt", kConverted}}},
    {"HardLinksInOneBatch", "printf 'a \\nb\\n' >f.txt && ln f.txt g.txt", "-i -j 1 f.txt g.txt", "", 0,
     "f.txt: Total Lines Processed = 2\n",
     Skipped("g.txt", "same file as 'f.txt'") + "1 file converted, 1 skipped as named before\n",
     {{"f.txt", kConverted}, {"g.txt", kConverted}}},
    {"CheckNamesAFileOnce", kOneFile, "--check -j 1 s.txt ./s.txt", "", 1, "s.txt\n",
     Skipped("./s.txt", "same file as 's.txt'") + "1 file would be changed, 1 skipped as named before\n",
     {{"s.txt", kOld}}},
    {"QuietSaysNothingOfRepeats", kOneFile, "-q -i s.txt ./s.txt", "", 0, "", "", {{"s.txt", kConverted}}},
    {"SymbolicLinkSkipped", kLinkAndTarget, "-i l.txt", "", 0, "",
     Skipped("l.txt", "symbolic link") + "0 files converted, 1 skipped as a symbolic link\n",
     {{"t.txt", kOld}, {"l.txt", LinkTo("t.txt")}}},
    {"SymbolicLinkSkippedBesideItsTarget", kLinkAndTarget, "-i t.txt l.txt", "", 0,
     "t.txt: Total Lines Processed = 2\n",
     Skipped("l.txt", "symbolic link") + "1 file converted, 1 skipped as a symbolic link\n",
     {{"t.txt", kConverted}, {"l.txt", LinkTo("t.txt")}}},
    {"SymbolicLinkSkippedByCheck", kLinkAndTarget, "--check l.txt", "", 0, "",
     Skipped("l.txt", "symbolic link") + "0 files would be changed, 1 skipped as a symbolic link\n",
     {{"t.txt", kOld}, {"l.txt", LinkTo("t.txt")}}},
    {"SymbolicLinkFollowedOnRequest", kLinkAndTarget, "-i -j 1 --follow-symlinks l.txt t.txt", "", 0,
     "l.txt: Total Lines Processed = 2\n",
     Skipped("t.txt", "same file as 'l.txt'") + "1 file converted, 1 skipped as named before\n",
     {{"t.txt", kConverted}, {"l.txt", LinkTo("t.txt")}}},
    {"LinkOutOfTheTreeInAList",
     "mkdir repo && printf 'a \\nb\\n' >outside.txt && ln -s ../outside.txt repo/link.txt && "
     "printf 'c \\n' >repo/in.txt",
     "-i --files0-from=-", std::string("repo/in.txt\0repo/link.txt\0", 26), 0,
     "repo/in.txt: Total Lines Processed = 1\n",
     Skipped("repo/link.txt", "symbolic link") + "1 file converted, 1 skipped as a symbolic link\n",
     {{"outside.txt", kOld}, {"repo/link.txt", LinkTo("../outside.txt")}, {"repo/in.txt", "c\r\n"}}},
    {"TwoNamesThroughALinkToItself", kLinkAndTarget, "l.txt l.txt", "", 0, "Total Lines Processed = 2\n", "",
     {{"t.txt", kConverted}, {"l.txt", LinkTo("t.txt")}}},
    {"TwoNamesIntoALink", "printf 'c \\n' >in.txt && printf 'old\\n' >t.txt && ln -s t.txt l.txt", "in.txt l.txt",
     "", 0, "Total Lines Processed = 1\n", "", {{"in.txt", "c \n"}, {"t.txt", "c\r\n"}, {"l.txt", LinkTo("t.txt")}}},
};

class BatchIdentityTest : public testing::TestWithParam<NamesCase> {
 protected:
  ScratchDir dir;
};

TEST_P(BatchIdentityTest, EachFileOnceAndLinksOnlyWhenAsked) {
  const NamesCase& names = GetParam();
  const std::string in_dir = "cd " + dir.path() + " && ";
  ASSERT_EQ(RunShell(in_dir + names.setup).exit_code, 0) << names.setup;
  const ShellResult result = RunShell(in_dir + kConvert + " " + names.arguments, names.input);
  EXPECT_EQ(result.exit_code, names.exit_code) << result.err;
  EXPECT_EQ(result.out, names.out);
  EXPECT_EQ(result.err, names.err);
  EXPECT_EQ(TreeContent(dir.path()), names.tree);
}

INSTANTIATE_TEST_SUITE_P(Names, BatchIdentityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NamesCase>& info) { return info.param.what; });

// Many links of one file on many threads: whichever thread comes first
// converts it, the others are told it is done.
TEST(BatchIdentityThreadsTest, ManyLinksOfOneFileAreConvertedOnce) {
  ScratchDir dir;
  std::string names;
  WriteFile(dir / "0.txt", kOld);
  for (int link = 1; link < 8; ++link) {
    const std::string name = std::to_string(link) + ".txt";
    ASSERT_EQ(::link((dir / "0.txt").c_str(), (dir / name).c_str()), 0);
    names += " " + name;
  }
  const ShellResult result = RunShell("cd " + dir.path() + " && " + kConvert + " -i -j 4 0.txt" + names);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  std::size_t converted = 0;
  for (std::size_t at = 0; (at = result.out.find("Total Lines Processed = 2\n", at)) != std::string::npos; ++at) {
    ++converted;
  }
  EXPECT_EQ(converted, 1u) << result.out;
  std::size_t repeats = 0;
  for (std::size_t at = 0; (at = result.err.find("': same file as '", at)) != std::string::npos; ++at) ++repeats;
  EXPECT_EQ(repeats, 7u) << result.err;
  const TreeMap tree = TreeContent(dir.path());
  EXPECT_EQ(tree.size(), 8u);
  for (const auto& [name, bytes] : tree) EXPECT_EQ(bytes, kConverted) << name;
}

}  // namespace
