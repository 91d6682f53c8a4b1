// The failure box's text gives whole paths, whichever folder the names were
// relative to; the folder a window takes bare names in.
#include "conversion/ConversionReport.h"
#include "conversion/NameFolder.h"
#include "report/ReportTexts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

std::string CurrentFolder() {
  char folder[PATH_MAX];
  // The conditional yields a pointer into the local array, and the return copies it into the
  // string before the array goes. A failed getcwd gives an empty string.
  return ::getcwd(folder, sizeof folder) ? folder : "";
}

TEST(ConversionReportTest, AFailureGivesTheWholePathsItTried) {
  const std::string here = CurrentFolder();
  // Both names are bare, so the report has to put the current folder before each of them.
  const Failure denied{.step = Step::kCreate, .error = EACCES, .file = "notes-dos.txt", .role = Role::kOutput,
                       .kept_copy = "notes-dos.txt.vesprel-0123456789ab"};
  const std::string text = FailureReport(denied);
  EXPECT_NE(text.find("'" + here + "/notes-dos.txt': Permission denied"), std::string::npos) << text;
  EXPECT_NE(text.find("kept in " + here + "/notes-dos.txt.vesprel-0123456789ab"), std::string::npos) << text;
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the report line.
  EXPECT_EQ(text.rfind(kReportCannotCreateOutput, 0), 0u) << text;

  // The quote directly before the slash shows that no folder was put in front of an absolute name.
  const Failure absolute{.step = Step::kOpen, .error = ENOENT, .file = "/nowhere/in.txt", .role = Role::kInput};
  EXPECT_NE(FailureReport(absolute).find("'/nowhere/in.txt'"), std::string::npos);
  // No file is set here, so the report is expected to say that instead of quoting a path.
  EXPECT_NE(FailureReport(Failure{.step = Step::kCreate, .error = ENOENT}).find("No output file was named"),
            std::string::npos);
}

TEST(ConversionReportTest, BareNamesAreTakenInTheFolderOfTheFileStartedWith) {
  const std::string here = CurrentFolder();
  EXPECT_EQ(AbsoluteFolderOf("/home/ann/notes.txt"), "/home/ann");
  EXPECT_EQ(AbsoluteFolderOf("/notes.txt"), "/");
  EXPECT_EQ(AbsoluteFolderOf("notes.txt"), here);
  EXPECT_EQ(AbsoluteFolderOf("sub/notes.txt"), here + "/sub");
  EXPECT_EQ(NameInFolder("/home/ann", "out.txt"), "/home/ann/out.txt");
  // Joining to the root must not double the slash.
  EXPECT_EQ(NameInFolder("/", "out.txt"), "/out.txt");
  EXPECT_EQ(NameInFolder("/home/ann", "/tmp/out.txt"), "/tmp/out.txt");
  EXPECT_EQ(NameInFolder("/home/ann", ""), "") << "an empty field stays empty: the report says it was empty";
  // With no folder the name stays relative; a slash added here would move it to the root.
  EXPECT_EQ(NameInFolder("", "out.txt"), "out.txt");
}

}  // namespace
