// vesprel-convert -i and --check convert each file once, whatever names lead
// to it (the same name twice, "./" before it, hard links, a symbolic link
// and its target), and skip symbolic links unless told to follow them, in
// any part of a name, so that a list of a tree's names never writes outside
// the tree through a link.
// The two-name form writes through a link the user named.

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "RunShell.h"
#include "ScratchFiles.h"
#include "TreeContent.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;

constexpr char kOld[] = "a \nb\n";
constexpr char kConverted[] = "a\r\nb\r\n";
constexpr char kOneFile[] = "printf 'a \\nb\\n' >s.txt";
constexpr char kLinkAndTarget[] = "printf 'a \\nb\\n' >t.txt && ln -s t.txt l.txt";
// A shared tree whose subfolder a user swapped for a link to a folder
// outside it, after the tree was listed.
constexpr char kFolderLinkOut[] =
    "mkdir -p tree/a private && printf 'a \\nb\\n' >private/f.txt && ln -s ../../private tree/a/b && "
    "printf 'c \\n' >tree/in.txt";
const TreeMap kFolderLinkOutUntouched = {
    {"private/f.txt", kOld}, {"tree/a/b", LinkTo("../../private")}, {"tree/in.txt", "c\r\n"}};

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

// A table laid out by hand, a case a few lines.
// clang-format off
const NamesCase kCases[] = {
    {"SameNameTwice", kOneFile, "-i s.txt s.txt", "", 0, "s.txt: Total Lines Processed = 2\n",
     Skipped("s.txt", "named twice") + "1 file converted, 1 skipped as named before\n",
     {{"s.txt", kConverted}}},
    {"ThreeNamesOfOneFile", kOneFile, "-i s.txt ./s.txt s.txt", "", 0, "s.txt: Total Lines Processed = 2\n",
     Skipped("./s.txt", "same file as 's.txt'") + Skipped("s.txt", "named twice") +
         "1 file converted, 2 skipped as named before\n",
     {{"s.txt", kConverted}}},
    {"HardLinksInOneBatch", "printf 'a \\nb\\n' >f.txt && ln f.txt g.txt", "-i f.txt g.txt", "", 0,
     "f.txt: Total Lines Processed = 2\n",
     Skipped("g.txt", "same file as 'f.txt'") + "1 file converted, 1 skipped as named before\n",
     {{"f.txt", kConverted}, {"g.txt", kConverted}}},
    {"CheckNamesAFileOnce", kOneFile, "--check s.txt ./s.txt", "", 1, "s.txt\n",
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
    {"SymbolicLinkFollowedOnRequest", kLinkAndTarget, "-i --follow-symlinks l.txt t.txt", "", 0,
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
    {"FolderLinkInAListedName", kFolderLinkOut, "-i --files0-from=-", std::string("tree/in.txt\0tree/a/b/f.txt\0", 27),
     0, "tree/in.txt: Total Lines Processed = 1\n",
     Skipped("tree/a/b/f.txt", "'tree/a/b' is a symbolic link") + "1 file converted, 1 skipped as a symbolic link\n",
     kFolderLinkOutUntouched},
    {"FolderLinkInACheckedName", kFolderLinkOut, "--check tree/a/b/f.txt", "", 0, "",
     Skipped("tree/a/b/f.txt", "'tree/a/b' is a symbolic link") +
         "0 files would be changed, 1 skipped as a symbolic link\n",
     {{"private/f.txt", kOld}, {"tree/a/b", LinkTo("../../private")}, {"tree/in.txt", "c \n"}}},
    {"FolderLinkInAnAbsoluteName", kFolderLinkOut, "-i -q \"$PWD/tree/a/b/f.txt\" tree/in.txt", "", 0, "", "",
     kFolderLinkOutUntouched},
    {"FolderLinkFollowedOnRequest", kFolderLinkOut, "-i -q --follow-symlinks tree/a/b/f.txt", "", 0, "", "",
     {{"private/f.txt", kConverted}, {"tree/a/b", LinkTo("../../private")}, {"tree/in.txt", "c \n"}}},
    {"TwoNamesThroughAFolderLink", kFolderLinkOut, "tree/a/b/f.txt tree/a/b/f.txt", "", 0,
     "Total Lines Processed = 2\n", "",
     {{"private/f.txt", kConverted}, {"tree/a/b", LinkTo("../../private")}, {"tree/in.txt", "c \n"}}},
    {"TwoNamesThroughALinkToItself", kLinkAndTarget, "l.txt l.txt", "", 0, "Total Lines Processed = 2\n", "",
     {{"t.txt", kConverted}, {"l.txt", LinkTo("t.txt")}}},
    {"TwoNamesIntoALink", "printf 'c \\n' >in.txt && printf 'old\\n' >t.txt && ln -s t.txt l.txt", "in.txt l.txt",
     "", 0, "Total Lines Processed = 1\n", "", {{"in.txt", "c \n"}, {"t.txt", "c\r\n"}, {"l.txt", LinkTo("t.txt")}}},
};
// clang-format on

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

// One name of a batch: of the file numbered `file`, or a symbolic link.
struct BatchName {
  std::string name;
  int file = -1;  // -1: a symbolic link, skipped
};

// 40 files of four names each (the file, "./" before it, a hard link and "./"
// before that, in an order turned by one for each file), and among each
// four a file of one name and a symbolic link to the first: 240 names. Each
// file's names stand close together, so that threads reach them at once.
std::vector<BatchName> ManyNamesOfFewFiles(const ScratchDir& dir) {
  std::vector<BatchName> names;
  for (int file = 0; file < 40; ++file) {
    const std::string number = std::to_string(file);
    const std::string own = "s" + number + ".txt";
    const std::string link = "h" + number + ".txt";
    WriteFile(dir / own, kOld);
    WriteFile(dir / ("o" + number + ".txt"), kOld);
    EXPECT_EQ(::link((dir / own).c_str(), (dir / link).c_str()), 0) << link;
    EXPECT_EQ(::symlink(own.c_str(), (dir / ("l" + number + ".txt")).c_str()), 0) << own;
    const std::string spellings[] = {own, "./" + own, link, "./" + link};
    for (int at = 0; at < 4; ++at) {
      if (at == 2) names.push_back({"o" + number + ".txt", 40 + file});
      if (at == 3) names.push_back({"l" + number + ".txt"});
      names.push_back({spellings[(at + file) % 4], file});
    }
  }
  return names;
}

struct OrderCase {
  const char* what;
  std::string options;
  int exit_code;
  std::string listed_after_name;  // standard output for each file, after its name
  std::string summary_words;      // after the count of files changed
  std::string content;            // of every file afterwards
};

void PrintTo(const OrderCase& order, std::ostream* os) { *os << order.what; }

const OrderCase kOrderCases[] = {
    {"Convert", "-i -j 8", 0, ": Total Lines Processed = 2", " files converted", kConverted},
    {"Check", "--check -j 8", 1, "", " files would be changed", kOld},
};

class BatchIdentityOrderTest : public testing::TestWithParam<OrderCase> {};

// On eight threads, run after run: each file is converted or checked for the
// earliest of its names, and every later name is told that earliest one.
TEST_P(BatchIdentityOrderTest, EarliestNameOfEachFileIsTheOneDone) {
  const OrderCase& order = GetParam();
  for (int run = 0; run < 5 && !HasFailure(); ++run) {
    ScratchDir dir;
    const std::vector<BatchName> names = ManyNamesOfFewFiles(dir);
    std::map<int, std::string> earliest;
    std::size_t links = 0;
    std::string arguments;
    std::string out;
    std::string err;
    for (const auto& [name, file] : names) {
      arguments += " " + name;
      if (file < 0) {
        ++links;
        err += Skipped(name, "symbolic link");
      } else if (const auto [first, is_first] = earliest.try_emplace(file, name); is_first) {
        out += name + order.listed_after_name + "\n";
      } else {
        err += Skipped(name, "same file as '" + first->second + "'");
      }
    }
    err += std::to_string(earliest.size()) + order.summary_words + ", " + std::to_string(links) +
           " skipped as symbolic links, " + std::to_string(names.size() - links - earliest.size()) +
           " skipped as named before\n";
    const ShellResult result = RunShell("cd " + dir.path() + " && " + kConvert + " " + order.options + arguments);
    EXPECT_EQ(result.exit_code, order.exit_code) << result.err;
    EXPECT_EQ(result.out, out) << "run " << run;
    EXPECT_EQ(result.err, err) << "run " << run;
    for (const auto& [path, bytes] : TreeContent(dir.path())) {
      if (!bytes.starts_with(LinkTo(""))) {
        EXPECT_EQ(bytes, order.content) << path;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchIdentityOrderTest, testing::ValuesIn(kOrderCases),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.what; });

}  // namespace
