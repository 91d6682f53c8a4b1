// TFileDialog: the open form starts from "*.*" and lists every file, the save
// form starts empty; OK writes the full path as it was given; Cancel leaves
// the buffer; wild cards and directory names keep the dialog open, and so do
// names that cannot be a file, each with a message box that says why; paths
// of any length the system takes are written whole.
#include "FileDialogSteps.h"
#include "ModalDriver.h"
#include "ProbeDialog.h"
#include "TestResources.h"
#include "framework/FileChooser.h"
#include "framework/TApplication.h"
#include "framework/TFileDialog.h"
#include "windows/control_classes.h"

#include <QDir>
#include <QFile>
#include <QAbstractItemModel>
#include <QTest>
#include <QTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

FileChooser* AsChooser(QWidget* modal) { return dynamic_cast<FileChooser*>(modal); }

// The files (not folders) that the dialog lists now, as shown.
QStringList ListedFiles(QWidget* dialog) {
  const QAbstractItemModel* model = dialog->findChild<QTreeView*>()->model();
  QStringList files;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex entry = model->index(row, 0);
    if (!entry.data(Qt::UserRole + 1).toBool()) files << entry.data().toString();
  }
  files.sort();
  return files;
}

// Waits until the dialog shows this name and lists these files.
ModalDriver::Step ExpectShown(const QString& name, const QStringList& files) {
  return [name, files](QWidget* modal) {
    QDialog* dialog = AsFileDialog(modal);
    return dialog != nullptr && FileNameField(dialog)->text() == name && ListedFiles(dialog) == files;
  };
}

// After a refused name: the dialog is open, still lists `directory` and keeps
// the name for the user to correct.
ModalDriver::Step ExpectKept(const QString& name, const QString& directory) {
  return [name, directory](QWidget* modal) {
    FileChooser* dialog = AsChooser(modal);
    if (dialog == nullptr || !dialog->isVisible()) return false;
    EXPECT_EQ(FileNameField(dialog)->text(), name);
    EXPECT_EQ(dialog->directory().absolutePath(), directory) << name.toStdString();
    return true;
  };
}

// Picks the listed entry shown as `name` with the keyboard: the list gets the
// focus, the row becomes current and Enter is pressed there.
ModalDriver::Step PickListed(const QString& name) {
  return [name](QWidget* modal) {
    auto* view = modal->findChild<QTreeView*>();
    if (view == nullptr) return false;
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    view->setFocus();
    view->setCurrentIndex(found.first());
    QTimer::singleShot(0, view, [view] { QTest::keyClick(view, Qt::Key_Return); });
    return true;
  };
}

// Activates the dialog again after a box over it closed, as a window manager
// does; the offscreen platform leaves no window active then.
ModalDriver::Step ActivateDialogAgain() {
  return [](QWidget* modal) {
    if (AsFileDialog(modal) == nullptr) return false;
    modal->activateWindow();
    return true;
  };
}

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory.isValid());
    QDir root(directory.path());
    for (const char* name : {"ReadMe.TXT", "NOTES", "data.bin", "Sub/Inner.txt", "Sub/other.bin"}) {
      root.mkpath(QFileInfo(root.filePath(name)).path());
      QFile file(root.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir::setCurrent(directory.path());
    home = QDir::currentPath();
  }
  void TearDown() override { QDir::setCurrent(startDirectory); }

  // The full path of a name in the test directory.
  std::string PathOf(const QString& name) const { return (home + u'/' + name).toStdString(); }

  int Run(int form, std::vector<ModalDriver::Step> steps, PTWindowsObject parent = nullptr) {
    ModalDriver driver(std::move(steps));
    int result = application.ExecDialog(new TFileDialog(parent, form, buffer));
    EXPECT_TRUE(driver.Finished());
    return result;
  }

  TApplication application{"File Test", TestModule(), nullptr, nullptr, SW_SHOWNORMAL};
  QString startDirectory = QDir::currentPath();
  QTemporaryDir directory;
  QString home;
  char buffer[TFileDialog::PathBufferSize] = "";
};

TEST_F(FileDialogTest, OpenStartsFromEveryFileAndWritesThePathAsGiven) {
  std::strcpy(buffer, "*.*");
  int result = Run(SD_FILEOPEN, {ExpectShown("*.*", {"NOTES", "ReadMe.TXT", "data.bin"}), TypeAndEnter("ReadMe.TXT")});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(buffer, PathOf("ReadMe.TXT"));
}

TEST_F(FileDialogTest, SaveStartsEmptyAndTakesNewAndExistingNamesWithoutQuestion) {
  for (const char* name : {"New Output", "data.bin", "readme.txt", "Sub/../Sub/NEW"}) {
    SCOPED_TRACE(name);
    buffer[0] = '\0';
    int result = Run(SD_FILESAVE, {ExpectShown("", {"NOTES", "ReadMe.TXT", "data.bin"}), TypeAndEnter(name)});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(buffer, QDir::cleanPath(QString::fromStdString(PathOf(name))).toStdString());
  }
}

// Names that cannot be a file keep the dialog open, with a box that names
// the name and says why, as they are; a name ending in a slash or ".." lists
// that directory when it exists.
TEST_F(FileDialogTest, NamesThatAreNoFileKeepTheDialogOpenAndSayWhy) {
  struct Refusal {
    const char* name;
    QString reason;
  } refusals[] = {
      {"nosuch/", "The folder " + home + "/nosuch does not exist."},
      {"nosuch/..", "The folder " + home + "/nosuch does not exist."},
      {"nosuch/x.txt", "The folder " + home + "/nosuch does not exist."},
      {"nosuch/*.txt", "The folder " + home + "/nosuch does not exist."},
      {"S*/Inner.txt", "Wild cards (* and ?) can stand in the last part of a name only, not in a folder."},
      {"Sub?/x", "Wild cards (* and ?) can stand in the last part of a name only, not in a folder."},
      {"name\\", "A file name cannot end in a backslash."},
      {"NOTES/", home + "/NOTES is a file, not a folder."},
      {"NOTES/x", home + "/NOTES is a file, not a folder."},
  };
  std::vector<BoxSeen> boxes;
  std::vector<ModalDriver::Step> steps;
  for (const Refusal& refusal : refusals) {
    steps.push_back(TypeAndEnter(refusal.name));
    steps.push_back(Answer(boxes, QMessageBox::Ok));
    steps.push_back(ActivateDialogAgain());
    steps.push_back(ExpectKept(refusal.name, home));
  }
  steps.push_back(TypeAndEnter("Sub/"));
  steps.push_back(ExpectShown("", {"Inner.txt", "other.bin"}));
  steps.push_back(TypeAndEnter(".."));
  steps.push_back(ExpectShown("", {"NOTES", "ReadMe.TXT", "data.bin"}));
  steps.push_back(TypeAndEnter("new.txt"));
  buffer[0] = '\0';
  EXPECT_EQ(Run(SD_FILESAVE, std::move(steps)), IDOK);
  EXPECT_EQ(buffer, PathOf("new.txt"));
  ASSERT_EQ(boxes.size(), std::size(refusals));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(refusals[i].name);
    EXPECT_EQ(boxes[i].caption, "File Save As");
    EXPECT_EQ(boxes[i].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes[i].owned);
    const QStringList lines = boxes[i].text.split(u'\n');
    ASSERT_EQ(lines.size(), 3) << boxes[i].text.toStdString();
    const QString name = QString::fromUtf8(refusals[i].name);
    EXPECT_TRUE(lines[0] == name || lines[0] == home + u'/' + name) << lines[0].toStdString();
    EXPECT_EQ(lines[2], refusals[i].reason);
  }
}

TEST_F(FileDialogTest, CancelLeavesTheBuffer) {
  struct Case {
    int form;
    const char* start;
  } cases[] = {{SD_FILEOPEN, "*.*"}, {SD_FILESAVE, ""}};
  for (const Case& c : cases) {
    std::strcpy(buffer, c.start);
    EXPECT_EQ(Run(c.form, {CancelFileDialog()}), IDCANCEL);
    EXPECT_STREQ(buffer, c.start);
  }
}

TEST_F(FileDialogTest, WildCardsListAndDirectoriesAreEnteredWithoutClosing) {
  std::strcpy(buffer, "*.*");
  int result = Run(SD_FILEOPEN, {TypeAndEnter("*.txt"), ExpectShown("*.txt", {"ReadMe.TXT"}), TypeAndEnter("Sub"),
                                 ExpectShown("", {"Inner.txt"}), TypeAndEnter("Inner.txt")});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(buffer, PathOf("Sub/Inner.txt"));
  EXPECT_EQ(QDir::currentPath(), home) << "listing a directory does not make it the current one";
}

// Browsing never changes the program's current directory, also when the
// dialog is cancelled; each form opens where it was last left, the other one
// where it was left itself.
TEST_F(FileDialogTest, EachFormRemembersItsFolderAndTheCurrentOneStays) {
  auto listsFrom = [](const QString& folder) {
    return [folder](QWidget* modal) {
      FileChooser* dialog = AsChooser(modal);
      return dialog != nullptr && dialog->directory().absolutePath() == folder;
    };
  };
  std::strcpy(buffer, "*.*");
  EXPECT_EQ(Run(SD_FILEOPEN, {TypeAndEnter("Sub"), ExpectShown("", {"Inner.txt", "other.bin"}), CancelFileDialog()}),
            IDCANCEL);
  EXPECT_EQ(QDir::currentPath(), home);
  buffer[0] = '\0';
  EXPECT_EQ(Run(SD_FILESAVE, {listsFrom(home), TypeAndEnter("out.txt")}), IDOK);
  EXPECT_EQ(buffer, PathOf("out.txt"));
  std::strcpy(buffer, "*.*");
  EXPECT_EQ(Run(SD_FILEOPEN, {listsFrom(home + "/Sub"), TypeAndEnter("Inner.txt")}), IDOK);
  EXPECT_EQ(buffer, PathOf("Sub/Inner.txt"));
  EXPECT_EQ(QDir::currentPath(), home);
}

// A listed name whose bytes are not UTF-8 shows a replacement mark; chosen,
// it gives the file's own bytes.
TEST_F(FileDialogTest, ANameInAnotherEncodingIsWrittenByItsBytes) {
  const std::string latin1 = PathOf("Sub") + "/caf\xe9.txt";
  std::FILE* file = std::fopen(latin1.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  buffer[0] = '\0';
  EXPECT_EQ(Run(SD_FILESAVE, {TypeAndEnter(QStringLiteral("Sub/caf\uFFFD.txt"))}), IDOK);
  EXPECT_EQ(buffer, latin1);
  std::remove(latin1.c_str());  // Qt removes no name that is not UTF-8
}

// The list's Size, Type and Date columns show whole, and all the columns
// fit across the list: nothing is cut at the right.
TEST_F(FileDialogTest, TheListsColumnsFit) {
  bool checked = false;
  auto columnsFit = [&](QWidget* modal) {
    auto* view = modal->findChild<QTreeView*>();
    if (view == nullptr || !modal->isVisible() || view->model()->rowCount() == 0) return false;
    QTest::qWait(0);  // the columns are sized when the list is laid out
    for (int column = 1; column < view->model()->columnCount(); ++column) {
      EXPECT_GE(view->header()->sectionSize(column), static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column)) << column;
      EXPECT_GE(view->header()->sectionSize(column), view->header()->sectionSizeHint(column)) << column;
    }
    EXPECT_LE(view->header()->length(), view->viewport()->width());
    EXPECT_GE(view->header()->sectionSize(0), view->fontMetrics().averageCharWidth() * 15) << "room for names";
    checked = true;
    return true;
  };
  std::strcpy(buffer, "*.*");
  EXPECT_EQ(Run(SD_FILEOPEN, {columnsFit, CancelFileDialog()}), IDCANCEL);
  EXPECT_TRUE(checked);
}

// Names and folders whose bytes are not UTF-8 are listed with replacement
// marks beside the others; a folder so named is entered from the list, and a
// file picked there comes back as its exact bytes.
TEST_F(FileDialogTest, NamesInAnotherEncodingAreListedAndPickedByTheirBytes) {
  const std::string folder = PathOf("Sub") + "/r\xe9sum\xe9s";
  const std::string latin1 = folder + "/caf\xe9.txt";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::FILE* file = std::fopen(latin1.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::strcpy(buffer, "*.*");
  EXPECT_EQ(Run(SD_FILEOPEN, {TypeAndEnter("Sub"), PickListed(QStringLiteral("r\uFFFDsum\uFFFDs")),
                              ExpectShown("", {QStringLiteral("caf\uFFFD.txt")}), PickListed(QStringLiteral("caf\uFFFD.txt"))}),
            IDOK);
  EXPECT_EQ(buffer, latin1);
  std::remove(latin1.c_str());  // Qt removes no name that is not UTF-8
  ::rmdir(folder.c_str());
}

// A start folder is listed by its own bytes, also where they are not UTF-8
// (a window started with a file in such a folder opens its dialogs there).
TEST_F(FileDialogTest, AStartFolderInAnotherEncodingIsListed) {
  const std::string folder = PathOf("Sub") + "/r\xe9sum\xe9s";
  const std::string latin1 = folder + "/caf\xe9.txt";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::FILE* file = std::fopen(latin1.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  std::strcpy(buffer, "*.*");
  ModalDriver driver({ExpectShown("*.*", {QStringLiteral("caf\uFFFD.txt")}), CancelFileDialog()});
  auto* dialog = new TFileDialog(nullptr, SD_FILEOPEN, buffer);
  dialog->StartFolder = folder;
  EXPECT_EQ(application.ExecDialog(dialog), IDCANCEL);
  EXPECT_TRUE(driver.Finished());
  std::remove(latin1.c_str());  // Qt removes no name that is not UTF-8
  ::rmdir(folder.c_str());
}

// A path of over 200 bytes, several folders deep, is written whole; one
// longer than the system takes is refused with a box, and the dialog stays.
TEST_F(FileDialogTest, PathsOfAnyLengthTheSystemTakesAreWrittenWhole) {
  const QString deep = QString(60, u'd') + u'/' + QString(60, u'e') + u'/' + QString(60, u'f');
  ASSERT_TRUE(QDir(home).mkpath(deep));
  const QString name = deep + u'/' + QString(40, u'n') + QStringLiteral(".txt");
  ASSERT_GT(PathOf(name).size(), 200u);
  const QString tooLong = QString(TFileDialog::PathBufferSize, u'x');
  std::vector<BoxSeen> boxes;
  buffer[0] = '\0';
  int result =
      Run(SD_FILESAVE, {TypeAndEnter(tooLong), Answer(boxes, QMessageBox::Ok), ActivateDialogAgain(), TypeAndEnter(name)});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(buffer, PathOf(name));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Save As");
  EXPECT_TRUE(boxes[0].text.contains(QString::number(TFileDialog::PathBufferSize - 1) + " bytes"))
      << boxes[0].text.toStdString();
}

TEST_F(FileDialogTest, TheParentWindowOwnsTheDialogAndIsDisabledMeanwhile) {
  auto* parent = new ProbeDialog(nullptr, "EDIT_DIALOG", nullptr);
  ASSERT_TRUE(parent->Create());
  bool owned = false;
  BOOL enabledMeanwhile = TRUE;
  auto checkOwner = [&](QWidget* modal) {
    owned = modal->parentWidget() == WidgetOfWindow(parent->HWindow);
    enabledMeanwhile = IsWindowEnabled(parent->HWindow);
    return true;
  };
  buffer[0] = '\0';
  EXPECT_EQ(Run(SD_FILESAVE, {checkOwner, CancelFileDialog()}, parent), IDCANCEL);
  EXPECT_TRUE(owned);
  EXPECT_FALSE(enabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(parent->HWindow));
  delete parent;
}

}  // namespace
