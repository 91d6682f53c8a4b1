// The selection buttons: the open form starts from "*.*" and the save form
// from an empty name, never from the field; OK puts the chosen path into the
// field as it was chosen, Cancel leaves the field as it was. A chosen path
// names its file exactly. Files dragged from a file manager fill a field too.
#include "FileDialogSteps.h"
#include "ConversionFilesFixture.h"

#include "windows/control_classes.h"
#include "windows/message_queue.h"

#include <QApplication>
#include <QDropEvent>
#include <QDialog>

#include "framework/FileChooser.h"
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>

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

class FileSelectionTest : public ConversionFilesFixture {
 protected:
  // Drops these URIs (and their text, as file managers offer it) onto the
  // widget, at a point away from any field when it is the window.
  void Drop(QWidget* widget, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QString text;
    for (const QUrl& url : urls) text += url.toString() + QStringLiteral("\r\n");
    data.setText(text);
    Drop(widget, data);
  }
  // Drops a URI list of a local file's path, its bytes as they stand.
  void Drop(QWidget* widget, const QByteArray& path) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), "file://" + path.toPercentEncoding("/") + "\r\n");
    Drop(widget, data);
  }
  void Drop(QWidget* widget, const QMimeData& data) {
    const QPoint where(5, 5);
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted()) return;
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
  }
  void ChooseInput(const QString& name) { CommandWith(ID_SELECT_INPUT_FILE, {TypeAndEnter(PathOf(name))}); }
  void ChooseOutput(const QString& name) { CommandWith(ID_SELECT_OUTPUT_FILE, {TypeAndEnter(PathOf(name))}); }
  // Presses OK; the report's first line.
  QString PressOk() {
    std::vector<BoxSeen> boxes;
    CommandWith(IDOK, {Answer(boxes, QMessageBox::Ok)});
    return boxes.size() == 1 ? boxes[0].text.section('\n', 0, 0) : QString();
  }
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

TEST_F(FileSelectionTest, TheChosenPathLandsInTheFieldAsChosenAndConverts) {
  const QString input = PathOf("ReadMe.txt");
  Write("ReadMe.txt", "x\n");
  const QString output = PathOf("Result.out");

  CommandWith(ID_SELECT_INPUT_FILE, {Choose(input)});
  CommandWith(ID_SELECT_OUTPUT_FILE, {Choose(output)});
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), input);
  EXPECT_EQ(FieldText(ID_OUTPUT_FILE_NAME), output);
  EXPECT_STREQ(window->Input_File_Name, input.toUtf8().constData());

  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  EXPECT_EQ(Files(), QStringList({"ReadMe.txt", "Result.out"}));
  EXPECT_EQ(Read("Result.out"), "x\r\n");
}

// Two files whose names differ only in case: the one chosen is the one read
// or written, in either form; the other keeps every byte.
TEST_F(FileSelectionTest, OfTwoNamesDifferingInCaseTheChosenOneIsUsed) {
  const QByteArray upperBytes = "upper \n", lowerBytes = "lower \n";
  for (const QString chosen : {"README", "readme"}) {
    SCOPED_TRACE(chosen.toStdString());
    const QString other = chosen == "README" ? "readme" : "README";
    Write("README", upperBytes);
    Write("readme", lowerBytes);
    const QByteArray chosenBytes = Read(chosen), otherBytes = Read(other);

    ChooseInput(chosen);
    ChooseOutput("out");
    EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
    EXPECT_EQ(Read("out"), chosenBytes.trimmed() + "\r\n");

    Write("in", "new\n");
    ChooseInput("in");
    ChooseOutput(chosen);
    EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
    EXPECT_EQ(Read(chosen), "new\r\n");
    EXPECT_EQ(Read(other), otherBytes);
  }
}

// A chosen name for a new output is created as chosen, even when a file whose
// name differs only in case exists.
TEST_F(FileSelectionTest, AChosenNewOutputIsNotMatchedToAnotherCase) {
  Write("in", "a\n");
  Write("Data.txt", "keep");
  ChooseInput("in");
  ChooseOutput("data.txt");
  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  EXPECT_EQ(Read("Data.txt"), "keep");
  EXPECT_EQ(Read("data.txt"), "a\r\n");
}

// A file dropped onto the window, away from the fields, becomes the input
// (the first of several) and names its file exactly; one dropped onto the
// output field goes there. Anything but a local file changes nothing.
TEST_F(FileSelectionTest, DroppedFilesFillTheFields) {
  Write("Dropped In.txt", "a\n");
  Write("dropped in.txt", "other\n");
  QWidget* window = WidgetOfWindow(hwnd);
  SetFieldText(ID_INPUT_FILE_NAME, "old");
  Drop(window, {QUrl(QStringLiteral("https://example.org/x"))});
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), "old");
  Drop(window, {QUrl::fromLocalFile(PathOf("Dropped In.txt")), QUrl::fromLocalFile(PathOf("dropped in.txt"))});
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), PathOf("Dropped In.txt"));
  Drop(WidgetOfWindow(GetDlgItem(hwnd, ID_OUTPUT_FILE_NAME)), {QUrl::fromLocalFile(PathOf("out put"))});
  EXPECT_EQ(FieldText(ID_OUTPUT_FILE_NAME), PathOf("out put"));
  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  EXPECT_EQ(Read("out put"), "a\r\n");
}

// Names whose bytes are not UTF-8 (Latin-1 here), dropped onto the window and
// onto the output field: the fields show replacement marks, and the files
// read and written are those of the exact bytes.
TEST_F(FileSelectionTest, DroppedNamesInAnotherEncodingAreUsedByTheirBytes) {
  const QByteArray folder = QFile::encodeName(PathOf(QString()));
  const QByteArray input = folder + "/caf\xe9.txt", output = folder + "/r\xe9sum\xe9.txt";
  std::FILE* file = std::fopen(input.constData(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("a \n", file);
  std::fclose(file);
  Drop(WidgetOfWindow(hwnd), input);
  Drop(WidgetOfWindow(GetDlgItem(hwnd, ID_OUTPUT_FILE_NAME)), output);
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), PathOf(QStringLiteral("caf\uFFFD.txt")));
  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  std::FILE* result = std::fopen(output.constData(), "r");
  ASSERT_NE(result, nullptr) << "the output has the exact bytes of its name";
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, result), 3u);
  std::fclose(result);
  EXPECT_STREQ(bytes, "a\r\n");
  // Qt neither lists nor removes names that are not UTF-8.
  int entries = 0;
  if (DIR* dir = ::opendir(folder.constData())) {
    while (const dirent* entry = ::readdir(dir)) entries += entry->d_name[0] != '.';
    ::closedir(dir);
  }
  EXPECT_EQ(entries, 2) << "nothing else made";
  ::unlink(input.constData());
  ::unlink(output.constData());
}

// "vesprel FILE": the command line, as its bytes stand, starts in the input
// field; the output field starts empty.
TEST_F(FileSelectionTest, ANameOnTheCommandLineStartsInTheInputField) {
  Write("in put.txt", "x\n");
  QByteArray commandLine = QFile::encodeName(PathOf("in put.txt"));
  application.lpCmdLine = commandLine.data();
  delete window;
  window = new TMainWindow(nullptr, "Main_Dialog");
  ASSERT_TRUE(window->Create());
  hwnd = window->HWindow;
  application.lpCmdLine = nullptr;
  EXPECT_EQ(FieldText(ID_INPUT_FILE_NAME), PathOf("in put.txt"));
  EXPECT_EQ(FieldText(ID_OUTPUT_FILE_NAME), "");
  SetFieldText(ID_OUTPUT_FILE_NAME, PathOf("out"));
  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  EXPECT_EQ(Read("out"), "x\r\n");
}

// "Open With": the file manager starts the program in a folder of its own (/
// or the home folder). A name typed without a folder is taken beside the
// file: an output made there, the file dialogs opened there; the focus waits
// in the output field; a failure gives the whole path it tried.
TEST_F(FileSelectionTest, StartedWithAFileBareNamesGoBesideIt) {
  ASSERT_TRUE(QDir(PathOf(QString())).mkpath(QStringLiteral("in")));
  ASSERT_TRUE(QDir(PathOf(QString())).mkpath(QStringLiteral("elsewhere")));
  Write("in/notes.txt", "x  \n");
  const QByteArray started = QDir::currentPath().toUtf8();
  ASSERT_EQ(::chdir(QFile::encodeName(PathOf("elsewhere")).constData()), 0);
  // Back in the folder the test started in however it ends, for the tests after it.
  struct BackTo {
    const QByteArray& folder;
    ~BackTo() { EXPECT_EQ(::chdir(folder.constData()), 0); }
  } goBack{started};
  QByteArray commandLine = QFile::encodeName(PathOf("in/notes.txt"));
  application.lpCmdLine = commandLine.data();
  delete window;
  window = new TMainWindow(nullptr, "Main_Dialog");
  ASSERT_TRUE(window->Create());
  hwnd = window->HWindow;
  application.lpCmdLine = nullptr;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  WidgetOfWindow(hwnd)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOfWindow(hwnd)));
  for (MSG msg; TakePostedMessage(&msg);) DispatchMessage(&msg);
  EXPECT_EQ(QApplication::focusWidget(), WidgetOfWindow(GetDlgItem(hwnd, ID_OUTPUT_FILE_NAME)));

  for (int button : {ID_SELECT_INPUT_FILE, ID_SELECT_OUTPUT_FILE}) {
    CommandWith(button, {[this](QWidget* modal) {
                           auto* dialog = dynamic_cast<FileChooser*>(AsFileDialog(modal));
                           if (dialog == nullptr) return false;
                           EXPECT_EQ(dialog->directory().absolutePath(), PathOf("in"));
                           return true;
                         },
                         CancelFileDialog()});
  }

  SetFieldText(ID_OUTPUT_FILE_NAME, "notes-dos.txt");
  EXPECT_EQ(PressOk(), "Total Lines Processed = 1");
  EXPECT_EQ(Read("in/notes-dos.txt"), "x\r\n");
  EXPECT_FALSE(QFileInfo::exists(PathOf("elsewhere/notes-dos.txt")));

  SetFieldText(ID_OUTPUT_FILE_NAME, "nosuch/out.txt");
  std::vector<BoxSeen> boxes;
  CommandWith(IDOK, {Answer(boxes, QMessageBox::Ok)});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("'" + PathOf("in/nosuch/out.txt") + "': No such file or directory"))
      << boxes[0].text.toStdString();
}

// A path of over 200 bytes, several folders deep, whose capitals would take
// more bytes still: chosen, held and converted under its exact name.
TEST_F(FileSelectionTest, AChosenLongPathIsUsedWhole) {
  Write("in", "a\nb\n");
  const QString folders = QString(70, u'\u0250') + u'/' + QString(70, u'\u0250');
  ASSERT_TRUE(QDir(PathOf(QString())).mkpath(folders));
  const QString name = folders + u'/' + QString(30, u'\u0250') + QStringLiteral(".txt");
  ASSERT_GT(PathOf(name).toUtf8().size(), 300);
  ASSERT_GT(PathOf(name).toUpper().toUtf8().size(), PathOf(name).toUtf8().size());

  ChooseInput("in");
  ChooseOutput(name);
  EXPECT_EQ(FieldText(ID_OUTPUT_FILE_NAME), PathOf(name));
  EXPECT_EQ(PressOk(), "Total Lines Processed = 2");
  EXPECT_EQ(Read(name), "a\r\nb\r\n");
  EXPECT_EQ(Files(), QStringList({"in"})) << "nothing else made beside the input";
}

}  // namespace
