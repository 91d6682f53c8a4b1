// The OK command: converts the files named in the fields under the wait
// cursor and reports the outcome in one box owned by the main window; the
// cursor is the one from before by the time the box shows and afterwards.
#include "ConversionFilesFixture.h"

#include <QApplication>
#include <QDir>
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

BoxSeen Failure(const char* text) { return {"System Error", text, QMessageBox::Critical, QMessageBox::Ok, true}; }
BoxSeen Success(const char* text) {
  return {"Conversion Complete", text, QMessageBox::Information, QMessageBox::Ok, true};
}

TEST_F(ConversionCommandTest, ReportsEachOutcomeAndTouchesNoOutputOnFailure) {
  Write("in.txt", "a \t\r\nb\rc\n\nd");
  Write("keep.txt", "kept");
  QDir(directory.path()).mkdir("folder");
  struct Case {
    const char* input;
    const char* output;
    BoxSeen box;
  } cases[] = {
      {"", "keep.txt", Failure("Can NOT Open Input File")},
      {"missing.txt", "keep.txt", Failure("Can NOT Open Input File")},
      {"in.txt", "", Failure("Can NOT Create Output File")},
      {"", "", Failure("Can NOT Open Input File")},
      {"in.txt", "folder", Failure("Can NOT Create Output File")},
      {"in.txt", "no-such-dir/out.txt", Failure("Can NOT Create Output File")},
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
  EXPECT_EQ(PressOk(PathOf("IN.TXT"), PathOf("out.txt")), Success("Total Lines Processed = 5"));
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), PathOf("IN.TXT"));
  EXPECT_EQ(Read("out.txt"), "a\r\nb\r\nc\r\n\r\nd\r\n");
  // Again, with a new output file: created under the name as it stands.
  EXPECT_EQ(PressOk(PathOf("in.txt"), PathOf("new.txt")), Success("Total Lines Processed = 5"));
  EXPECT_EQ(Read("new.txt"), "a\r\nb\r\nc\r\n\r\nd\r\n");
}

TEST_F(ConversionCommandTest, AnEmptyInputGivesTheCountZeroAndAnEmptyOutput) {
  Write("empty", "");
  Write("out", "old");
  EXPECT_EQ(PressOk(PathOf("empty"), PathOf("out")), Success("Total Lines Processed = 0"));
  EXPECT_EQ(Read("out"), "");
}

TEST_F(ConversionCommandTest, AFailedWriteIsReportedAsSuch) {
  Write("in", "line\n");
  EXPECT_EQ(PressOk(PathOf("in"), "/dev/full"), Failure("Can NOT Write Output File"));
}

}  // namespace
