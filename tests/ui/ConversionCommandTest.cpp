// The OK command: converts the files named in the fields under the wait
// cursor and reports the outcome in one box owned by the main window; the
// cursor is the one from before by the time the box shows and afterwards.
#include "ConversionFilesFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {

class ConversionCommandTest : public ConversionFilesFixture {
 protected:
  // Presses OK with these field texts; returns the box it showed, and checks
  // that the arrow cursor shown before is back while the box is up.
  BoxSeen PressOk(const QString& input, const QString& output) {
    SetFieldText(ID_INPUT_FILE_NAME, input);
    SetFieldText(ID_OUTPUT_FILE_NAME, output);
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    HCURSOR duringBox = nullptr;
    std::vector<BoxSeen> boxes;
    auto answer = Answer(boxes, QMessageBox::Ok);
    CommandWith(IDOK, {[&](QWidget* modal) {
                  duringBox = SetCursor(arrow);
                  return answer(modal);
                }});
    EXPECT_EQ(duringBox, arrow);
    EXPECT_EQ(SetCursor(arrow), arrow);
    return boxes.size() == 1 ? boxes[0] : BoxSeen{};
  }
};

// The failure box: the report line, a blank line, the file and the reason.
BoxSeen FailureBox(const QString& report, const QString& why) {
  return {"System Error", report + "\n\n" + why, QMessageBox::Critical, QMessageBox::Ok, true};
}
// The success box: the count, a blank line, the output's path.
BoxSeen SuccessBox(const QString& report, const QString& output) {
  return {"Conversion Complete", report + "\n\n" + output, QMessageBox::Information, QMessageBox::Ok, true};
}

TEST_F(ConversionCommandTest, ReportsEachOutcomeWithItsFileAndReasonAndTouchesNoOutputOnFailure) {
  Write("in.txt", "a \t\r\nb\rc\n\nd");
  Write("keep.txt", "kept");
  QDir(directory.path()).mkdir("folder");
  const QString openInput = "Can NOT Open Input File", createOutput = "Can NOT Create Output File";
  struct Case {
    const char* input;
    const char* output;
    BoxSeen box;
  } cases[] = {
      {"", "keep.txt", FailureBox(openInput, "No input file was named")},
      {"missing.txt", "keep.txt",
       FailureBox(openInput, "cannot open '" + PathOf("missing.txt") + "': No such file or directory")},
      {"folder", "keep.txt", FailureBox(openInput, "cannot open '" + PathOf("folder") + "': Is a directory")},
      {"in.txt", "", FailureBox(createOutput, "No output file was named")},
      {"", "", FailureBox(openInput, "No input file was named")},
      {"in.txt", "folder", FailureBox(createOutput, "cannot create '" + PathOf("folder") + "': Is a directory")},
      {"in.txt", "no-such-dir/out.txt",
       FailureBox(createOutput, "cannot create '" + PathOf("no-such-dir/out.txt") + "': No such file or directory")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " -> " + c.output);
    QString input = *c.input ? PathOf(c.input) : QString();
    QString output = *c.output ? PathOf(c.output) : QString();
    EXPECT_EQ(PressOk(input, output), c.box);
    EXPECT_EQ(Read("keep.txt"), "kept");
  }
}

TEST_F(ConversionCommandTest, ConvertsTheNamedFilesWhateverTheirLetterCaseInTheFields) {
  Write("In.txt", "a \t\r\nb\rc\n\nd");
  Write("out.txt", "an old and longer content");
  // The fields keep the names as typed; they are matched to the files there.
  EXPECT_EQ(PressOk(PathOf("IN.TXT"), PathOf("out.txt")), SuccessBox("Total Lines Processed = 5", PathOf("out.txt")));
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), PathOf("IN.TXT"));
  EXPECT_EQ(Read("out.txt"), "a\r\nb\r\nc\r\n\r\nd\r\n");
  // Again, with a new output file: created under the name as it stands.
  EXPECT_EQ(PressOk(PathOf("in.txt"), PathOf("new.txt")), SuccessBox("Total Lines Processed = 5", PathOf("new.txt")));
  EXPECT_EQ(Read("new.txt"), "a\r\nb\r\nc\r\n\r\nd\r\n");
}

// A typed input name is matched: the exact name wins, else the one file
// differing in case only. The output is the name exactly as typed: a file
// whose name differs only in case is another file and keeps its bytes.
TEST_F(ConversionCommandTest, TypedNamesAreMatchedToTheFilesThere) {
  Write("Data.txt", "data\n");
  Write("Twin", "twin 1\n");
  Write("TWIN", "twin 2\n");
  Write("stra\u00dfe.txt", "street\n");
  struct Case {
    const char* input;
    const char* output;
    const char* report;
    const char* written;  // the file that then holds the conversion
    const char* bytes;    // and what it holds
  } cases[] = {
      // lower case: the one Data.txt
      {"data.txt", "out1", "Total Lines Processed = 1", "out1", "data\r\n"},
      // not the output: a new file beside out1
      {"DATA.TXT", "OUT1", "Total Lines Processed = 1", "OUT1", "data\r\n"},
      // two files, none exact
      {"twin", "out2", "Can NOT Open Input File", nullptr, nullptr},
      // a new output under the name typed
      {"Data.txt", "twin", "Total Lines Processed = 1", "twin", "data\r\n"},
      // capital sharp s: one letter
      {"STRA\u1e9eE.TXT", "out3", "Total Lines Processed = 1", "out3", "street\r\n"},
      // "SS" is two letters, not "\u00df"
      {"STRASSE.TXT", "out4", "Can NOT Open Input File", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A file there already must be written again, not merely left as it was.
    if (c.written && QFile::exists(PathOf(c.written))) Write(c.written, "stale");
    const QString input = PathOf(QString::fromUtf8(c.input));
    EXPECT_EQ(PressOk(input, PathOf(c.output)).text.section('\n', 0, 0), c.report);
    EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), input) << "the field keeps the name";
    if (c.written) {
      EXPECT_EQ(Read(c.written), c.bytes);
    }
  }
  EXPECT_EQ(Read("Twin"), "twin 1\n");
  EXPECT_EQ(Read("TWIN"), "twin 2\n");
  EXPECT_EQ(Files(), QStringList({"Data.txt", "OUT1", "TWIN", "Twin", "out1", "out3", "stra\u00dfe.txt", "twin"}));
}

TEST_F(ConversionCommandTest, AnEmptyInputGivesTheCountZeroAndAnEmptyOutput) {
  Write("empty", "");
  Write("out", "old");
  EXPECT_EQ(PressOk(PathOf("empty"), PathOf("out")), SuccessBox("Total Lines Processed = 0", PathOf("out")));
  EXPECT_EQ(Read("out"), "");
}

TEST_F(ConversionCommandTest, AFailedWriteIsReportedAsSuch) {
  Write("in", "line\n");
  EXPECT_EQ(PressOk(PathOf("in"), "/dev/full"),
            FailureBox("Can NOT Write Output File", "cannot write '/dev/full': No space left on device"));
}

// A name typed without a folder is where the program was started: the success
// box says which folder that is.
TEST_F(ConversionCommandTest, TheSuccessBoxGivesTheOutputsWholePath) {
  Write("in", "line\n");
  const QString started = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(directory.path()));
  const BoxSeen box = PressOk("in", "out");
  QDir::setCurrent(started);
  EXPECT_EQ(box, SuccessBox("Total Lines Processed = 1", QDir(directory.path()).canonicalPath() + "/out"));
}

}  // namespace
