#include "framework/FileChooser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace {

bool HasWildCard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// A pattern as the user means it: "NAME.*" also matches NAME without an
// extension, so "*.*" matches every file.
QStringList PatternsOf(const QString& pattern) {
  QStringList patterns{pattern};
  if (pattern.endsWith(QLatin1String(".*"))) patterns << pattern.chopped(2);
  return patterns;
}

}  // namespace

FileChooser::FileChooser(QWidget* owner, Form form, const QString& startName, int maxPathBytes)
    : QFileDialog(owner), maxPathBytes(maxPathBytes) {
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::DontConfirmOverwrite);
  setFileMode(QFileDialog::AnyFile);
  setAcceptMode(form == Form::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setWindowTitle(form == Form::Open ? QStringLiteral("File Open") : QStringLiteral("File Save As"));
  // The directory listed is the current directory, and stays so.
  connect(this, &QFileDialog::directoryEntered, this, [](const QString& directory) { QDir::setCurrent(directory); });
  setDirectory(QDir::currentPath());
  if (HasWildCard(startName)) ListPattern(startName);
  NameField()->setText(startName);
  NameField()->setFocus();
}

QLineEdit* FileChooser::NameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

void FileChooser::accept() {
  const QString typedName = NameField()->text().trimmed();
  if (typedName.isEmpty()) return;
  const QFileInfo typed(directory().absoluteFilePath(typedName));
  if (HasWildCard(typed.fileName())) {
    ListPattern(typedName);
    return;
  }
  if (typed.isDir()) {
    EnterDirectory(typed.absoluteFilePath());
    return;
  }
  const QString path = QDir::cleanPath(typed.absoluteFilePath()).toLower();
  const QByteArray encoded = QFile::encodeName(path);
  if (encoded.size() > maxPathBytes) {
    RefuseLongPath(path);
    return;
  }
  chosenPath = encoded;
  QDialog::accept();
}

void FileChooser::ListPattern(const QString& typedName) {
  const QFileInfo typed(directory().absoluteFilePath(typedName));
  if (!typed.dir().exists()) {
    QApplication::beep();
    NameField()->setFocus();
    return;
  }
  EnterDirectory(typed.absolutePath());
  const QString pattern = typed.fileName();
  setNameFilter(QStringLiteral("%1 (%2)").arg(pattern, PatternsOf(pattern).join(u' ')));
  NameField()->setText(pattern);
}

void FileChooser::EnterDirectory(const QString& path) {
  const QString directoryPath = QDir::cleanPath(path);
  if (!QDir(directoryPath).isReadable()) {
    QApplication::beep();
    NameField()->setFocus();
    return;
  }
  setDirectory(directoryPath);
  QDir::setCurrent(directoryPath);
  NameField()->clear();
  NameField()->setFocus();
}

void FileChooser::RefuseLongPath(const QString& path) {
  QMessageBox::warning(this, windowTitle(),
                       QStringLiteral("The path\n%1\nis longer than %2 characters.\nChoose a shorter one.")
                           .arg(path)
                           .arg(maxPathBytes));
  NameField()->setFocus();
}
