// The selection buttons: the open form starts from "*.*" and the save form
// from an empty name, never from the field; OK puts the chosen path into the
// field, Cancel leaves the field as it was.
#include "FileDialogSteps.h"
#include "MainWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

ModalDriver::Step ExpectStartName(const QString& name) {
  return [name](QWidget* modal) {
    QLineEdit* field = FileNameField(modal);
    if (field == nullptr) return false;
    EXPECT_EQ(field->text(), name);
    return true;
  };
}

ModalDriver::Step Choose(const QString& path) {
  return [path](QWidget* modal) {
    QLineEdit* field = FileNameField(modal);
    if (field == nullptr) return false;
    // Typed as a user types it, into the focused name field.
    if (QApplication::focusWidget() != field) return false;
    field->clear();
    QTest::keyClicks(field, path);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
  };
}

class FileSelectionTest : public MainWindowFixture {
 protected:
  QTemporaryDir directory;
};

TEST_F(FileSelectionTest, EachFormStartsFromItsOwnNameAndCancelLeavesTheField) {
  struct Case {
    int button;
    int field;
    const char* startName;
  } cases[] = {{ID_SELECT_INPUT_FILE, ID_INPUT_FILE_NAME, "*.*"}, {ID_SELECT_OUTPUT_FILE, ID_OUTPUT_FILE_NAME, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SetFieldText(c.field, "C:\\OLD.TXT");
    CommandWith(c.button, {ExpectStartName(c.startName), CancelFileDialog()});
    EXPECT_EQ(FieldText(c.field), "C:\\OLD.TXT");
  }
}

TEST_F(FileSelectionTest, TheChosenPathLandsInTheFieldAndConverts) {
  const QString input = QDir(directory.path()).filePath("ReadMe.txt");
  QFile file(input);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x\n");
  file.close();
  const QString output = QDir(directory.path()).filePath("Result.out");

  CommandWith(ID_SELECT_INPUT_FILE, {Choose(input)});
  CommandWith(ID_SELECT_OUTPUT_FILE, {Choose(output)});
  // The dialog writes the path in lower case; the field shows capitals.
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), input.toUpper());
  EXPECT_EQ(FieldText(ID_OUTPUT_FILE_NAME), output.toUpper());
  EXPECT_STREQ(window->Input_File_Name, input.toLower().toUtf8().constData());

  std::vector<BoxSeen> boxes;
  CommandWith(IDOK, {Answer(boxes, QMessageBox::Ok)});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Total Lines Processed = 1");
  // A new output file is created under the name as the field shows it.
  EXPECT_TRUE(QFile::exists(QDir(directory.path()).filePath("RESULT.OUT")));
}

}  // namespace
