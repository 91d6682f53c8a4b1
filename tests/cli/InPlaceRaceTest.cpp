// Root converts a file into itself while someone else changes it: another
// user swaps its name for a link to a root-only file, an editor saves it,
// a second conversion of the same file (through another link, or a second
// run over the same tree) starts. The conversion is held at its open or its
// first read of the file by a fanotify permission hook while that happens,
// so that every race is met at the same point each time. Each case checks
// the exit status, what was said, and every byte of every file left in the
// directory, a kept copy included.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "BackgroundCommand.h"
#include "FanotifyGate.h"
#include "KeptCopy.h"
#include "RunShell.h"
#include "ScratchFiles.h"
#include "TreeContent.h"

namespace {

const std::string kConvert = VESPREL_CONVERT_PATH;
const std::string kAttacker = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

constexpr char kOld[] = "one  \ntwo\n";
constexpr char kConverted[] = "one\r\ntwo\r\n";
constexpr char kSecret[] = "root only\n";
constexpr char kReplaced[] = "the file was replaced by another program";
constexpr char kChanged[] = "the file was changed by another program";
// Root's own file, and a folder open to every user that holds nobody's file.
constexpr char kSharedFolder[] =
    "mkdir -m 777 shared && printf 'one  \\ntwo\\n' >shared/f.txt && chown 65534 shared/f.txt && "
    "printf 'root only\\n' >secret && chmod 600 secret";
constexpr char kSwapForLink[] = "mv shared/f.txt shared/f.old && ln -s ../secret shared/f.txt";
const TreeMap kAfterSwap = {{"secret", kSecret}, {"shared/f.old", kOld}, {"shared/f.txt", LinkTo("../secret")}};
constexpr char kOneFile[] = "printf 'one  \\ntwo\\n' >f.txt";
// An editor's save: a new file renamed over the old one, or the old one
// written over.
constexpr char kSaveByRename[] = "printf 'new\\r\\n' >f.new && mv f.new f.txt";
constexpr char kSaveInPlace[] = "printf 'new \\n' >f.txt";

struct HeldRace {
  const char* what;
  std::string setup;      // shell, run by root in the scratch directory
  std::string watched;    // the file whose first open or read is held
  FanotifyGate::Step step;
  std::string first;      // vesprel-convert's arguments for the conversion held
  std::string midway;     // shell, run while it is held ("": nothing)
  bool by_attacker;       // midway runs as nobody
  std::string second;     // arguments of a second conversion started while the first is held
  std::string second_waits;  // what the second says while it waits; the first goes on once it is said
  int first_exit;
  int second_exit;
  std::string first_says;  // a text the first prints on standard error ("": nothing but waits)
  std::string kept;        // what a copy the first names as kept holds ("": no copy)
  TreeMap tree;            // every file and link the directory ends with, but the kept copy
};

void PrintTo(const HeldRace& race, std::ostream* os) { *os << race.what; }

// What is said but the notes of a wait for a lock, which a run over a tree
// may meet where another run got to a file first.
std::string WithoutWaits(const std::string& errors) {
  std::string rest;
  for (std::size_t start = 0; start < errors.size();) {
    const std::size_t end = std::min(errors.find('\n', start), errors.size() - 1) + 1;
    const std::string line = errors.substr(start, end - start);
    if (line.find("waiting for another program to release") == std::string::npos) rest += line;
    start = end;
  }
  return rest;
}

// -i reads the file first to check it: what happens meanwhile is found
// before anything is converted. The two-name form converts at once: what
// happens meanwhile is found at the commit, and the converted copy is kept.
const HeldRace kRaces[] = {
    {"SymlinkSwappedInOnOpen", kSharedFolder, "shared/f.txt", FanotifyGate::Step::kOpen, "-i shared/f.txt",
     kSwapForLink, true, "", "", 0, 0, "vesprel-convert: skipping 'shared/f.txt': symbolic link\n", "",
     kAfterSwap},
    {"SymlinkSwappedInWhileChecked", kSharedFolder, "shared/f.txt", FanotifyGate::Step::kRead, "-i shared/f.txt",
     kSwapForLink, true, "", "", 2, 0, std::string("cannot create 'shared/f.txt': ") + kReplaced, "", kAfterSwap},
    {"SymlinkSwappedInOnOpenTwoNames", kSharedFolder, "shared/f.txt", FanotifyGate::Step::kOpen,
     "shared/f.txt shared/f.txt", kSwapForLink, true, "", "", 2, 0,
     std::string("cannot create 'shared/f.txt': ") + kReplaced, "", kAfterSwap},
    {"SymlinkSwappedInWhileConvertedTwoNames", kSharedFolder, "shared/f.txt", FanotifyGate::Step::kRead,
     "shared/f.txt shared/f.txt", kSwapForLink, true, "", "", 4, 0,
     std::string("cannot write 'shared/f.txt': ") + kReplaced, kConverted, kAfterSwap},
    {"FollowedLinkRetargetedWhileChecked", std::string(kSharedFolder) + " && ln -s f.txt shared/l.txt",
     "shared/f.txt", FanotifyGate::Step::kRead, "-i --follow-symlinks shared/l.txt",
     "ln -sfn ../secret shared/l.txt", true, "", "", 2, 0, std::string("cannot create 'shared/l.txt': ") + kReplaced,
     "", {{"secret", kSecret}, {"shared/f.txt", kOld}, {"shared/l.txt", LinkTo("../secret")}}},
    // The name's folder was opened once, before the swap: the file read is
    // the one converted, in the folder as moved; nothing is looked up again.
    {"FolderSwappedForALinkWhileChecked",
     "mkdir -m 777 shared shared/sub && printf 'one  \\ntwo\\n' >shared/sub/f.txt && chown 65534 shared/sub/f.txt && "
     "mkdir private && printf 'root only\\n' >private/f.txt && chmod 600 private/f.txt",
     "shared/sub/f.txt", FanotifyGate::Step::kRead, "-i -q shared/sub/f.txt",
     "mv shared/sub shared/sub.old && ln -s ../private shared/sub", true, "", "", 0, 0, "", "",
     {{"private/f.txt", kSecret}, {"shared/sub.old/f.txt", kConverted}, {"shared/sub", LinkTo("../private")}}},
    {"EditorSavesByRenameDuringCheck", kOneFile, "f.txt", FanotifyGate::Step::kRead, "-i f.txt", kSaveByRename,
     false, "", "", 2, 0, std::string("cannot create 'f.txt': ") + kReplaced, "", {{"f.txt", "new\r\n"}}},
    {"EditorSavesInPlaceDuringCheck", kOneFile, "f.txt", FanotifyGate::Step::kRead, "-i f.txt", kSaveInPlace,
     false, "", "", 2, 0, std::string("cannot create 'f.txt': ") + kChanged, "", {{"f.txt", "new \n"}}},
    {"EditorSavesByRenameWhileConvertedTwoNames", kOneFile, "f.txt", FanotifyGate::Step::kRead, "f.txt f.txt",
     kSaveByRename, false, "", "", 4, 0, std::string("cannot write 'f.txt': ") + kReplaced, kConverted,
     {{"f.txt", "new\r\n"}}},
    {"EditorSavesInPlaceWhileConvertedTwoNames", kOneFile, "f.txt", FanotifyGate::Step::kRead, "f.txt f.txt",
     kSaveInPlace, false, "", "", 4, 0, std::string("cannot write 'f.txt': ") + kChanged, "new\r\n",
     {{"f.txt", "new \n"}}},
    {"HardLinksInTwoProcesses", "printf 'one  \\ntwo\\n' >f.txt && ln f.txt g.txt", "f.txt",
     FanotifyGate::Step::kRead, "-i -q f.txt", "", false, "-i g.txt",
     "vesprel-convert: waiting for another program to release 'g.txt'", 0, 0, "", "",
     {{"f.txt", kConverted}, {"g.txt", kConverted}}},
    {"TwoBatchesOverOneTree", "mkdir x && for n in 1 2 3; do printf 'one  \\ntwo\\n' >x/$n.txt; done", "x/2.txt",
     FanotifyGate::Step::kRead, "-i -q -j 1 x/1.txt x/2.txt x/3.txt", "", false, "-i -j 1 x/1.txt x/2.txt x/3.txt",
     "vesprel-convert: waiting for another program to release 'x/2.txt'", 0, 0, "", "",
     {{"x/1.txt", kConverted}, {"x/2.txt", kConverted}, {"x/3.txt", kConverted}}},
};

class InPlaceRaceTest : public testing::TestWithParam<HeldRace> {
 protected:
  ScratchDir dir;
};

TEST_P(InPlaceRaceTest, WritesOnlyTheFileReadAndLosesNothing) {
  const HeldRace& race = GetParam();
  if (::geteuid() != 0 || RunShell(kAttacker + "true").exit_code != 0) GTEST_SKIP() << "needs root and setpriv";
  const std::string in_dir = "cd " + dir.path() + " && ";
  ASSERT_EQ(RunShell(in_dir + race.setup).exit_code, 0) << race.setup;
  FanotifyGate gate(dir / race.watched, race.step);
  if (!gate.valid()) GTEST_SKIP() << "fanotify permission events cannot be had here";

  BackgroundCommand first(in_dir + kConvert + " " + race.first);
  ASSERT_TRUE(gate.WaitHeld()) << "never reached the file: " << first.Err();
  if (!race.midway.empty()) {
    const std::string midway = race.by_attacker ? kAttacker + "sh -c '" + race.midway + "'" : race.midway;
    ASSERT_EQ(RunShell(in_dir + midway).exit_code, 0) << midway;
  }
  std::unique_ptr<BackgroundCommand> second;
  if (!race.second.empty()) {
    second = std::make_unique<BackgroundCommand>(in_dir + kConvert + " " + race.second);
    EXPECT_TRUE(second->WaitForError(race.second_waits, std::chrono::seconds(5)))
        << "the second did not wait: " << second->Err();
  }
  gate.Release();

  const int first_exit = first.Wait();
  const std::string errors = first.Err();
  EXPECT_EQ(first_exit, race.first_exit) << errors;
  if (race.first_says.empty()) {
    EXPECT_EQ(WithoutWaits(errors), "");
  } else {
    EXPECT_NE(errors.find(race.first_says), std::string::npos) << errors;
  }
  if (second) {
    EXPECT_EQ(second->Wait(), race.second_exit) << second->Err();
  }

  TreeMap tree = TreeContent(dir.path());
  const std::string kept = KeptCopyIn(errors);
  if (race.kept.empty()) {
    EXPECT_EQ(kept, "");
  } else {
    ASSERT_NE(kept, "") << errors;
    EXPECT_EQ(ReadFile(kept), race.kept);
    struct stat info {};
    EXPECT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, 0u);
    tree.erase(std::filesystem::path(kept).lexically_relative(dir.path()).string());
  }
  EXPECT_EQ(tree, race.tree);
}

INSTANTIATE_TEST_SUITE_P(SameFile, InPlaceRaceTest, testing::ValuesIn(kRaces),
                         [](const testing::TestParamInfo<HeldRace>& info) { return info.param.what; });

}  // namespace
