// The modal file chooser behind TFileDialog: names are typed or picked in a
// folder listed in it, first the current one (or the one the caller gives), later the one each form was
// left in; the program's current directory never changes. The list shows
// every entry whatever the bytes of its name (replacement marks where they
// are not UTF-8), and a name picked or typed so comes back as its own bytes.
// Wild cards filter the list; a folder name changes into it; a name that
// cannot be a file is refused with a message box that says why; the chosen
// path comes back as it was given and must fit a buffer of a given size.
#pragma once

#include "framework/FolderView.h"

#include <QByteArray>
#include <QDialog>
#include <QDir>
#include <QFileSystemWatcher>

class QLabel;
class QLineEdit;
class QPushButton;

class FileChooser : public QDialog {
 public:
  enum class Form { Open, Save };

  // startName: shown in the name field; a name with a wild card also filters
  // the list. maxPathBytes: the longest path the caller can take.
  // startFolder: listed the first time a form opens, by its bytes ("": the
  // current folder).
  FileChooser(QWidget* owner, Form form, const QString& startName, int maxPathBytes,
              const QByteArray& startFolder = QByteArray());

  // The chosen full path, in the file system's bytes; empty until the dialog
  // has been accepted.
  const QByteArray& ChosenPath() const { return chosenPath; }
  // The folder listed, as shown.
  QDir directory() const { return QDir(QFile::decodeName(folder_)); }

 protected:
  // OK: lists a pattern or a folder, refuses a name that cannot be a file or
  // a path longer than the system takes, or accepts the name.
  void accept() override;
  // Notes the folder listed for the next opening of the same form.
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QByteArray& LastFolder(Form form);
  void BuildLayout();
  void FitToListing();
  void ChooseEntry(const FolderEntry& entry);
  void TakeFileName(const FolderEntry& entry);
  QByteArray PathOfName(const QString& typedName) const;
  void ListPattern(const QString& typedName);
  void EnterDirectory(const QByteArray& path);
  void ShowFolder(const QByteArray& folder, const std::vector<FolderEntry>& entries);
  void ShowFolderName();
  void Relist(const std::vector<FolderEntry>& entries);
  void Refuse(const QString& name, const QString& reason);
  void RefuseMissingFolder(const QString& name, const QByteArray& folder);

  Form form_;
  int maxPathBytes;
  QByteArray chosenPath;
  QByteArray folder_;
  QStringList patterns_;
  // The file last picked from the list, while the name field still shows it.
  QString pickedName_;
  QByteArray pickedBytes_;
  QLineEdit* nameField_ = nullptr;
  QLabel* folderLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
  FolderView* view_ = nullptr;
  QFileSystemWatcher watcher_;
};
