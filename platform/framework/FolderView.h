// The list of a file dialog: a folder's entries, folders first, each with
// its name (replacement marks for bytes that are not UTF-8), size, type and
// date; the Size, Type and Date columns are as wide as what they show, the
// Name column takes the rest. Each row keeps its entry's own bytes.
#pragma once

#include "framework/FolderListing.h"

#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <optional>

class FolderView : public QTreeView {
 public:
  explicit FolderView(QWidget* parent);

  // Shows the entries: every folder, and the files whose shown names match
  // one of the wild-card patterns (any case), or every file when there are
  // none.
  void Show(const std::vector<FolderEntry>& entries, const QStringList& patterns);
  // The entry of the current row, if any.
  std::optional<FolderEntry> CurrentEntry() const;
  // The width the list needs to show every column whole.
  int WidthShowingAllColumns() const;

  // Enter or a double click on a row.
  std::function<void(const FolderEntry&)> onActivated;
  // The current row moved to a file while the list has the keyboard.
  std::function<void(const FolderEntry&)> onFileCurrent;
  // Backspace: the folder above.
  std::function<void()> onUp;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::optional<FolderEntry> EntryOfRow(int row) const;
  QStandardItemModel model_;
};
