// The modal file chooser behind TFileDialog, on Qt's own (non-native) file
// dialog: names are typed or picked in a directory listed in it, first the
// current one (or the one the caller gives), later the one each form was left in; the program's current
// directory never changes. Wild cards
// filter the list; a directory name changes into it; a name that cannot be a
// file is refused with a message box that says why; the chosen path comes back
// as it was given and must fit a buffer of a given size.
#pragma once

#include <QByteArray>
#include <QFileDialog>

class QLineEdit;

class FileChooser : public QFileDialog {
 public:
  enum class Form { Open, Save };

  // startName: shown in the name field; a name with a wild card also filters
  // the list. maxPathBytes: the longest path the caller can take.
  // startFolder: listed the first time a form opens ("": the current folder).
  FileChooser(QWidget* owner, Form form, const QString& startName, int maxPathBytes,
              const QString& startFolder = QString());

  // The chosen full path, in the file system's encoding: a name listed
  // with bytes that are not text in it is its own bytes exactly; empty
  // until the dialog has been accepted.
  const QByteArray& ChosenPath() const { return chosenPath; }

 protected:
  // OK: lists a pattern or a directory, refuses a name that cannot be a file
  // or a path longer than the system takes, or accepts the name.
  void accept() override;
  // Notes the directory listed for the next opening of the same form.
  void done(int result) override;

 private:
  static QString& LastFolder(Form form);
  QLineEdit* NameField() const;
  void ListPattern(const QString& typedName);
  void EnterDirectory(const QString& path);
  void Refuse(const QString& name, const QString& reason);
  void RefuseMissingFolder(const QString& name, const QString& folder);

  Form form_;
  int maxPathBytes;
  QByteArray chosenPath;
};
