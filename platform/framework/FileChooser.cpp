#include "framework/FileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <dirent.h>

#include <optional>

namespace {

bool HasWildCard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// The typed name up to its last slash, or empty when it has none.
QString DirectoryPartOf(const QString& typedName) {
  const qsizetype slash = typedName.lastIndexOf(u'/');
  return slash < 0 ? QString() : typedName.left(slash);
}

// A name that asks for a directory rather than a file: it ends in a slash, or
// its last part is "." or "..".
bool AsksForDirectory(const QString& typedName) {
  const QString last = typedName.mid(typedName.lastIndexOf(u'/') + 1);
  return last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
}

// A pattern as the user means it: "NAME.*" also matches NAME without an
// extension, so "*.*" matches every file.
QStringList PatternsOf(const QString& pattern) {
  QStringList patterns{pattern};
  if (pattern.endsWith(QLatin1String(".*"))) patterns << pattern.chopped(2);
  return patterns;
}

// The first part of `folder`, from its start, that is not an existing
// directory: the one to tell the user of. The path is taken as it stands:
// "nosuch/.." is no directory when nosuch does not exist.
QString FirstPartNoFolder(const QString& folder) {
  for (qsizetype slash = folder.indexOf(u'/', 1); slash >= 0; slash = folder.indexOf(u'/', slash + 1)) {
    if (!QFileInfo(folder.left(slash)).isDir()) return folder.left(slash);
  }
  return folder;
}

// The entry of `directory` (bytes) that shows as `shown`, when exactly one does.
std::optional<QByteArray> EntryShownAs(const QByteArray& directory, const QString& shown) {
  DIR* dir = ::opendir(directory.isEmpty() ? "/" : directory.constData());
  if (dir == nullptr) return std::nullopt;
  std::optional<QByteArray> found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (QFile::decodeName(entry->d_name) == shown && ++matches == 1) found = QByteArray(entry->d_name);
  }
  ::closedir(dir);
  return matches == 1 ? found : std::nullopt;
}

// A path as the file system spells it. A name listed with bytes that are not
// text shows a replacement mark, which encodes to other bytes: each such part
// is taken back to the one entry of its directory that shows so.
QByteArray FileSystemBytesOf(const QString& path) {
  if (!path.contains(QChar::ReplacementCharacter)) return QFile::encodeName(path);
  QByteArray bytes;
  const QStringList parts = path.split(u'/');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) bytes += '/';
    const std::optional<QByteArray> entry =
        parts[i].contains(QChar::ReplacementCharacter) ? EntryShownAs(bytes.chopped(1), parts[i]) : std::nullopt;
    bytes += entry ? *entry : QFile::encodeName(parts[i]);
  }
  return bytes;
}

}  // namespace

FileChooser::FileChooser(QWidget* owner, Form form, const QString& startName, int maxPathBytes,
                         const QString& startFolder)
    : QFileDialog(owner), form_(form), maxPathBytes(maxPathBytes) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite);
  setFileMode(QFileDialog::AnyFile);
  setAcceptMode(form == Form::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setWindowTitle(form == Form::Open ? QStringLiteral("File Open") : QStringLiteral("File Save As"));
  // Browsing never changes the program's current directory, where names typed
  // elsewhere without a directory are looked for: each form starts where it
  // was last left, the first time in the folder given or the current one.
  const QString& last = LastFolder(form);
  const bool startFolderExists = !startFolder.isEmpty() && QFileInfo(startFolder).isDir();
  const QString first = startFolderExists ? startFolder : QDir::currentPath();
  setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : first);
  if (HasWildCard(startName)) ListPattern(startName);
  NameField()->setText(startName);
  NameField()->setFocus();
}

QString& FileChooser::LastFolder(Form form) {
  static QString lastOpen, lastSave;
  return form == Form::Open ? lastOpen : lastSave;
}

// Accepted or not, the folder listed last is where this form opens next time.
void FileChooser::done(int result) {
  LastFolder(form_) = directory().absolutePath();
  QFileDialog::done(result);
}

QLineEdit* FileChooser::NameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// A name that cannot be a file here never closes the dialog: a wild card in a
// directory part, a trailing backslash (a file name on this system, but never
// meant as one), a directory part that is not an existing directory. The path
// is written as it was given: where case matters, another case is another file.
void FileChooser::accept() {
  const QString typedName = NameField()->text().trimmed();
  if (typedName.isEmpty()) return;
  const QString path = directory().absoluteFilePath(typedName);
  if (typedName.endsWith(u'\\')) {
    Refuse(typedName, QStringLiteral("A file name cannot end in a backslash."));
    return;
  }
  if (HasWildCard(DirectoryPartOf(typedName))) {
    Refuse(typedName, QStringLiteral("Wild cards (* and ?) can stand in the last part of a name only, not in a folder."));
    return;
  }
  if (HasWildCard(typedName)) {
    ListPattern(typedName);
    return;
  }
  if (AsksForDirectory(typedName) || QFileInfo(path).isDir()) {
    EnterDirectory(path);
    return;
  }
  if (!QFileInfo(QFileInfo(path).path()).isDir()) {
    RefuseMissingFolder(typedName, QFileInfo(path).path());
    return;
  }
  const QString chosen = QDir::cleanPath(path);
  const QByteArray encoded = FileSystemBytesOf(chosen);
  if (encoded.size() > maxPathBytes) {
    Refuse(QString(), QStringLiteral("This path is %1 bytes long; the system takes paths of at most %2 bytes.")
                       .arg(encoded.size())
                       .arg(maxPathBytes));
    return;
  }
  chosenPath = encoded;
  QDialog::accept();
}

// Tells which name was refused (unless it is too long to show) and why, in a
// message box that screen readers announce; the name stays in its field to
// be corrected.
void FileChooser::Refuse(const QString& name, const QString& reason) {
  QMessageBox::warning(this, windowTitle(), name.isEmpty() ? reason : QStringLiteral("%1\n\n%2").arg(name, reason));
  NameField()->setFocus();
}

// The directory part names something that is not a directory: nothing at
// all, or a file.
void FileChooser::RefuseMissingFolder(const QString& name, const QString& folder) {
  const QString culprit = FirstPartNoFolder(folder);
  const QFileInfo info(culprit);
  Refuse(name, info.exists() ? QStringLiteral("%1 is a file, not a folder.").arg(culprit)
                             : QStringLiteral("The folder %1 does not exist.").arg(culprit));
}

void FileChooser::ListPattern(const QString& typedName) {
  const QFileInfo typed(directory().absoluteFilePath(typedName));
  if (!typed.dir().exists()) {
    RefuseMissingFolder(typedName, typed.path());
    return;
  }
  EnterDirectory(typed.absolutePath());
  const QString pattern = typed.fileName();
  setNameFilter(QStringLiteral("%1 (%2)").arg(pattern, PatternsOf(pattern).join(u' ')));
  NameField()->setText(pattern);
}

// The path is looked up as it stands, not cleaned: "nosuch/.." is no directory
// when nosuch does not exist, though cleaning it leaves one.
void FileChooser::EnterDirectory(const QString& path) {
  const QString directoryPath = QDir::cleanPath(path);
  if (!QFileInfo(path).isDir()) {
    RefuseMissingFolder(path, path);
    return;
  }
  if (!QDir(directoryPath).isReadable()) {
    Refuse(directoryPath, QStringLiteral("This folder cannot be listed: you may not read it."));
    return;
  }
  setDirectory(directoryPath);
  NameField()->clear();
  NameField()->setFocus();
}
