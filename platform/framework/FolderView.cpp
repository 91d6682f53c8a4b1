/*
 * Shows folder entries in a four-column list and reports what the user does with them through
 * callbacks. Show filters, sorts and rebuilds the rows. Each row's name item carries the raw
 * bytes, folder flag and size under roles of its own, and EntryOfRow rebuilds an entry from these,
 * since the shown text may not turn back into the same bytes.
 */
#include "framework/FolderView.h"

#include "framework/PathBytes.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace {

enum Column { NameColumn, SizeColumn, TypeColumn, DateColumn, ColumnCount };
constexpr int BytesRole = Qt::UserRole;
constexpr int FolderRole = Qt::UserRole + 1;
constexpr int SizeRole = Qt::UserRole + 2;

// wildcardToRegularExpression anchors each pattern, so it must fit the whole name: with *.txt,
// NOTES.TXT matches and notes.txt.bak does not.
std::vector<QRegularExpression> Compiled(const QStringList& patterns) {
  std::vector<QRegularExpression> expressions;
  for (const QString& pattern : patterns) {
    expressions.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                             QRegularExpression::CaseInsensitiveOption);
  }
  return expressions;
}

bool MatchesAny(const QString& name, const std::vector<QRegularExpression>& expressions) {
  if (expressions.empty()) return true;
  return std::any_of(expressions.begin(), expressions.end(),
                     [&name](const QRegularExpression& expression) { return expression.match(name).hasMatch(); });
}

// Folders first, then by name as a person reads it (numbers by their value).
void SortForShowing(std::vector<FolderEntry>& entries) {
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Numeric mode puts file2 before File10. Names that compare equal, such as a and A, keep the
  // order they came in because the sort is stable.
  std::stable_sort(entries.begin(), entries.end(), [&collator](const FolderEntry& a, const FolderEntry& b) {
    if (a.folder != b.folder) return a.folder;
    return collator.compare(ShownPath(a.name), ShownPath(b.name)) < 0;
  });
}

QString TypeOf(const FolderEntry& entry, const QString& shownName) {
  if (entry.folder) return QStringLiteral("Folder");
  static const QMimeDatabase types;
  // MatchExtension goes by the name alone, so no file is opened, however long the list.
  return types.mimeTypeForFile(shownName, QMimeDatabase::MatchExtension).comment();
}

QList<QStandardItem*> RowOf(const FolderEntry& entry, const QIcon& icon) {
  const QString shown = ShownPath(entry.name);
  auto* name = new QStandardItem(icon, shown);
  name->setData(entry.name, BytesRole);
  name->setData(entry.folder, FolderRole);
  // An unknown size leaves the role unset, which EntryOfRow reads back as no size; zero stays a
  // real size.
  if (entry.size) name->setData(*entry.size, SizeRole);
  auto* size = new QStandardItem(entry.size ? QLocale().formattedDataSize(*entry.size) : QString());
  size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* type = new QStandardItem(TypeOf(entry, shown));
  auto* date = new QStandardItem(entry.modified.isValid() ? QLocale().toString(entry.modified, QLocale::ShortFormat) : QString());
  QList<QStandardItem*> row{name, size, type, date};
  for (QStandardItem* item : row) item->setEditable(false);
  return row;
}

}  // namespace

FolderView::FolderView(QWidget* parent) : QTreeView(parent) {
  model_.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                                    QStringLiteral("Date Modified")});
  setModel(&model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAccessibleName(QStringLiteral("Files"));
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
  for (int column : {SizeColumn, TypeColumn, DateColumn}) header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  connect(this, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    // EntryOfRow returns a copy, so the callback may refill the list with Show, which deletes the
    // row's items.
    if (auto entry = EntryOfRow(index.row()); entry && onActivated) onActivated(*entry);
  });
  // Must come after setModel, which installs a new selection model; a connection to an earlier one
  // would miss the changes.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    auto entry = EntryOfRow(index.row());
    // Without the focus check, a current row set while the keyboard is elsewhere would be reported
    // as a pick. An invalid index has row -1 and gives no entry.
    if (entry && !entry->folder && hasFocus() && onFileCurrent) onFileCurrent(*entry);
  });
}

void FolderView::Show(const std::vector<FolderEntry>& entries, const QStringList& patterns) {
  const std::vector<QRegularExpression> expressions = Compiled(patterns);
  std::vector<FolderEntry> shown;
  for (const FolderEntry& entry : entries) {
    if (entry.folder || MatchesAny(ShownPath(entry.name), expressions)) shown.push_back(entry);
  }
  SortForShowing(shown);
  // removeRows keeps the header labels, which clear would drop.
  model_.removeRows(0, model_.rowCount());
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const FolderEntry& entry : shown) model_.appendRow(RowOf(entry, entry.folder ? folderIcon : fileIcon));
}

// Gives nothing for a row outside the model, such as -1. The date is not kept in a role, so
// modified stays invalid in the entry returned.
std::optional<FolderEntry> FolderView::EntryOfRow(int row) const {
  const QStandardItem* name = model_.item(row, NameColumn);
  if (name == nullptr) return std::nullopt;
  FolderEntry entry;
  entry.name = name->data(BytesRole).toByteArray();
  entry.folder = name->data(FolderRole).toBool();
  if (const QVariant size = name->data(SizeRole); size.isValid()) entry.size = size.toLongLong();
  return entry;
}

std::optional<FolderEntry> FolderView::CurrentEntry() const {
  return currentIndex().isValid() ? EntryOfRow(currentIndex().row()) : std::nullopt;
}

// The names count with at least 20 and at most 40 average characters: a
// long name may be cut, the other columns never.
int FolderView::WidthShowingAllColumns() const {
  const int character = fontMetrics().averageCharWidth();
  const int names = std::max(sizeHintForColumn(NameColumn), header()->sectionSizeHint(NameColumn));
  // With an average character of 7 pixels the names count for 140 to 280: a width of 350 counts as
  // 280, one of 90 as 140. The scroll bar is counted whether or not it shows.
  int width = 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
              std::clamp(names, 20 * character, 40 * character);
  for (int column : {SizeColumn, TypeColumn, DateColumn}) {
    width += std::max(sizeHintForColumn(column), header()->sectionSizeHint(column));
  }
  return width;
}

// Enter acts on the row here and goes no further: passed on, the dialog
// would also take it as its OK.
void FolderView::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier) {
    // With no current row Enter is still accepted, so it does nothing.
    if (auto entry = CurrentEntry(); entry && onActivated) onActivated(*entry);
    event->accept();
    return;
  }
  // Without onUp, or with a modifier held, Backspace falls through to the tree view.
  if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier && onUp) {
    onUp();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}
