#include "framework/FileChooser.h"

#include "framework/PathBytes.h"
#include "windows/edit_control.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

bool HasWildCard(const QString& name) { return name.contains(u'*') || name.contains(u'?'); }

// The typed name up to its last slash, or empty when it has none.
QString DirectoryPartOf(const QString& typedName) {
  const qsizetype slash = typedName.lastIndexOf(u'/');
  return slash < 0 ? QString() : typedName.left(slash);
}

// A name that asks for a folder rather than a file: it ends in a slash, or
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
// folder: the one to tell the user of. The path is taken as it stands:
// "nosuch/.." is no folder when nosuch does not exist.
QByteArray FirstPartNoFolder(const QByteArray& folder) {
  for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1)) {
    if (!IsFolderPath(folder.left(slash))) return folder.left(slash);
  }
  return folder;
}

// The program's current directory as the system spells it.
QByteArray CurrentFolder() {
  char path[PATH_MAX];
  return ::getcwd(path, sizeof path) != nullptr ? QByteArray(path) : QByteArray("/");
}

}  // namespace

FileChooser::FileChooser(QWidget* owner, Form form, const QString& startName, int maxPathBytes,
                         const QByteArray& startFolder)
    : QDialog(owner), form_(form), maxPathBytes(maxPathBytes) {
  setWindowTitle(form == Form::Open ? QStringLiteral("File Open") : QStringLiteral("File Save As"));
  BuildLayout();
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Relist(ListFolder(folder_).entries); });
  // Browsing never changes the program's current directory, where names typed
  // elsewhere without a folder are looked for: each form starts where it was
  // last left, the first time in the folder given or the current one.
  const QByteArray& last = LastFolder(form);
  const QByteArray first = !startFolder.isEmpty() && IsFolderPath(startFolder) ? startFolder : CurrentFolder();
  const QByteArray shown = !last.isEmpty() && IsFolderPath(last) ? last : first;
  ShowFolder(shown, ListFolder(shown).entries);
  if (HasWildCard(startName)) ListPattern(startName);
  nameField_->setText(startName);
  nameField_->setFocus();
  FitToListing();
}

// The folder with an Up button above the list, the name field with OK and
// Cancel below it.
void FileChooser::BuildLayout() {
  auto* lookIn = new QLabel(QStringLiteral("Look in:"), this);
  folderLabel_ = new QLabel(this);
  folderLabel_->setTextFormat(Qt::PlainText);
  // A long path shows its start and its end, and never widens the dialog.
  folderLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lookIn->setBuddy(folderLabel_);
  auto* up = new QToolButton(this);
  up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up->setToolTip(QStringLiteral("Up one folder"));
  up->setAccessibleName(QStringLiteral("Up one folder"));
  connect(up, &QToolButton::clicked, this, [this] { EnterDirectory(CleanPathBytes(folder_ + "/..")); });
  view_ = new FolderView(this);
  view_->onActivated = [this](const FolderEntry& entry) { ChooseEntry(entry); };
  view_->onFileCurrent = [this](const FolderEntry& entry) { TakeFileName(entry); };
  view_->onUp = [this] { EnterDirectory(CleanPathBytes(folder_ + "/..")); };
  auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
  // The program's own field, which answers a screen reader's text queries
  // itself (the toolkit's line edit never returns from some).
  nameField_ = new EditControl(WS_BORDER | ES_AUTOHSCROLL, this);
  nameField_->setObjectName(QStringLiteral("fileNameEdit"));
  nameLabel->setBuddy(nameField_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  okButton_ = buttons->button(QDialogButtonBox::Ok);
  okButton_->setText(form_ == Form::Open ? QStringLiteral("&Open") : QStringLiteral("&Save"));
  connect(buttons, &QDialogButtonBox::accepted, this, &FileChooser::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &FileChooser::reject);
  connect(nameField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    okButton_->setEnabled(!text.trimmed().isEmpty());
  });
  auto* grid = new QGridLayout(this);
  grid->addWidget(lookIn, 0, 0);
  grid->addWidget(folderLabel_, 0, 1);
  grid->addWidget(up, 0, 2);
  grid->addWidget(view_, 1, 0, 1, 3);
  grid->addWidget(nameLabel, 2, 0);
  grid->addWidget(nameField_, 2, 1, 1, 2);
  grid->addWidget(buttons, 3, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  setTabOrder(nameField_, okButton_);
}

// Wide enough that every column of the list shows whole, within the screen;
// once shown, the dialog only grows, so that it does not jump at each folder.
void FileChooser::FitToListing() {
  const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
  const int width = std::max(view_->WidthShowingAllColumns() + margins, 60 * fontMetrics().averageCharWidth());
  const QRect screen = (parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen())->availableGeometry();
  const QSize fitting(std::min(width, screen.width() * 9 / 10), std::min(26 * fontMetrics().height(), screen.height() * 9 / 10));
  resize(isVisible() ? fitting.expandedTo(size()) : fitting);
}

QByteArray& FileChooser::LastFolder(Form form) {
  static QByteArray lastOpen, lastSave;
  return form == Form::Open ? lastOpen : lastSave;
}

// Accepted or not, the folder listed last is where this form opens next time.
void FileChooser::done(int result) {
  LastFolder(form_) = folder_;
  QDialog::done(result);
}

// Enter or a double click on a row: a folder is entered, a file chosen.
void FileChooser::ChooseEntry(const FolderEntry& entry) {
  const QByteArray path = CleanPathBytes(folder_ + '/' + entry.name);
  if (entry.folder) {
    EnterDirectory(path);
    return;
  }
  TakeFileName(entry);
  accept();
}

void FileChooser::TakeFileName(const FolderEntry& entry) {
  pickedName_ = ShownPath(entry.name);
  pickedBytes_ = entry.name;
  nameField_->setText(pickedName_);
}

// The name in the field as the file system spells it: the picked file's own
// bytes while the field still shows its name.
QByteArray FileChooser::PathOfName(const QString& typedName) const {
  if (!pickedBytes_.isEmpty() && typedName == pickedName_) return folder_ + '/' + pickedBytes_;
  return PathOfTypedName(folder_, typedName);
}

// A name that cannot be a file here never closes the dialog: a wild card in a
// folder part, a trailing backslash (a file name on this system, but never
// meant as one), a folder part that is not an existing folder. The path is
// written as it was given: where case matters, another case is another file.
void FileChooser::accept() {
  const QString typedName = nameField_->text().trimmed();
  if (typedName.isEmpty()) return;
  const QByteArray path = PathOfName(typedName);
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
  if (AsksForDirectory(typedName) || IsFolderPath(path)) {
    EnterDirectory(path);
    return;
  }
  if (!IsFolderPath(FolderPartOf(path))) {
    RefuseMissingFolder(typedName, FolderPartOf(path));
    return;
  }
  const QByteArray chosen = CleanPathBytes(path);
  if (chosen.size() > maxPathBytes) {
    Refuse(QString(), QStringLiteral("This path is %1 bytes long; the system takes paths of at most %2 bytes.")
                       .arg(chosen.size())
                       .arg(maxPathBytes));
    return;
  }
  chosenPath = chosen;
  QDialog::accept();
}

// Tells which name was refused (unless it is too long to show) and why, in a
// message box that screen readers announce; the name stays in its field to
// be corrected.
void FileChooser::Refuse(const QString& name, const QString& reason) {
  QMessageBox::warning(this, windowTitle(), name.isEmpty() ? reason : QStringLiteral("%1\n\n%2").arg(name, reason));
  nameField_->setFocus();
}

// The folder part names something that is not a folder: nothing at all, or
// a file.
void FileChooser::RefuseMissingFolder(const QString& name, const QByteArray& folder) {
  const QByteArray culprit = FirstPartNoFolder(folder);
  Refuse(name, ExistsAtPath(culprit) ? QStringLiteral("%1 is a file, not a folder.").arg(ShownPath(culprit))
                                     : QStringLiteral("The folder %1 does not exist.").arg(ShownPath(culprit)));
}

void FileChooser::ListPattern(const QString& typedName) {
  const QByteArray typed = PathOfTypedName(folder_, typedName);
  const QByteArray folder = FolderPartOf(typed);
  if (!IsFolderPath(folder)) {
    RefuseMissingFolder(typedName, folder);
    return;
  }
  const QString pattern = typedName.mid(typedName.lastIndexOf(u'/') + 1);
  patterns_ = PatternsOf(pattern);
  EnterDirectory(folder);
  nameField_->setText(pattern);
}

// The path is looked up as it stands, not cleaned: "nosuch/.." is no folder
// when nosuch does not exist, though cleaning it leaves one.
void FileChooser::EnterDirectory(const QByteArray& path) {
  if (!IsFolderPath(path)) {
    RefuseMissingFolder(ShownPath(path), path);
    return;
  }
  const QByteArray folder = CleanPathBytes(path);
  const FolderListing listing = ListFolder(folder);
  if (listing.error != 0) {
    Refuse(ShownPath(folder), QStringLiteral("This folder cannot be listed: %1.").arg(QString::fromLocal8Bit(std::strerror(listing.error))));
    return;
  }
  ShowFolder(folder, listing.entries);
  nameField_->clear();
  nameField_->setFocus();
}

void FileChooser::ShowFolder(const QByteArray& folder, const std::vector<FolderEntry>& entries) {
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  folder_ = folder;
  pickedName_.clear();
  pickedBytes_.clear();
  ShowFolderName();
  // Qt watches folders by names it can spell; a folder whose name is not
  // UTF-8 is listed as it was when entered.
  if (QFile::encodeName(ShownPath(folder)) == folder) watcher_.addPath(ShownPath(folder));
  Relist(entries);
  if (isVisible()) FitToListing();
}

// The folder's whole path for screen readers; on the screen, its start and
// its end where it does not fit.
void FileChooser::ShowFolderName() {
  const QString path = ShownPath(folder_);
  folderLabel_->setAccessibleName(path);
  folderLabel_->setText(folderLabel_->fontMetrics().elidedText(path, Qt::ElideMiddle, folderLabel_->width()));
}

void FileChooser::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ShowFolderName();
}

// Listed again when the folder changes, the current row kept where it still is.
void FileChooser::Relist(const std::vector<FolderEntry>& entries) {
  const std::optional<FolderEntry> current = view_->CurrentEntry();
  view_->Show(entries, patterns_);
  if (!current) return;
  for (int row = 0; row < view_->model()->rowCount(); ++row) {
    const QModelIndex index = view_->model()->index(row, 0);
    if (index.data(Qt::UserRole).toByteArray() == current->name) {
      view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      break;
    }
  }
}
