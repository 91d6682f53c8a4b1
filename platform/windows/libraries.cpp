// The table of libraries a program can load by name, with a count of the loads
// held on each.
#include "windows/library_table.h"
#include "windows/module_instance.h"

#include <QString>

#include <deque>

namespace {

// LoadLibrary's answer for a name that no library has: "file not found".
HINSTANCE const kFileNotFound = reinterpret_cast<HINSTANCE>(std::uintptr_t{2});

struct TableEntry {
  LIBRARY library;
  int loads = 0;
  bool missing = false;
  HINSTANCE__ instance;  // the library's handle; it holds no resources of a module
};

// A deque keeps entries, and so the handles, in place as the table grows.
std::deque<TableEntry>& Table() {
  static std::deque<TableEntry> table;
  return table;
}

// "name.dll" matches "NAME.DLL" and "name" alike, as loading appends ".dll".
bool NamesLibrary(const TableEntry& entry, LPCSTR requested) {
  const QString known = QString::fromUtf8(entry.library.fileName);
  QString name = QString::fromUtf8(requested);
  if (!name.contains(QLatin1Char('.'))) name += QStringLiteral(".dll");
  return known.compare(name, Qt::CaseInsensitive) == 0;
}

TableEntry* EntryNamed(LPCSTR name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (TableEntry& entry : Table())
    if (NamesLibrary(entry, name)) return &entry;
  return nullptr;
}

TableEntry* EntryOf(HINSTANCE handle) {
  for (TableEntry& entry : Table())
    if (&entry.instance == handle) return &entry;
  return nullptr;
}

}  // namespace

bool RegisterLibrary(const LIBRARY& library) {
  Table().push_back(TableEntry{library, 0, false, {}});
  return true;
}

int LibraryLoadCount(LPCSTR fileName) {
  const TableEntry* entry = EntryNamed(fileName);
  return entry ? entry->loads : 0;
}

void SetLibraryMissing(LPCSTR fileName, bool missing) {
  if (TableEntry* entry = EntryNamed(fileName)) entry->missing = missing;
}

HINSTANCE LoadLibrary(LPCSTR libraryName) {
  TableEntry* entry = EntryNamed(libraryName);
  if (!entry || entry->missing) return kFileNotFound;
  if (entry->loads++ == 0 && entry->library.attach) entry->library.attach();
  return &entry->instance;
}

void FreeLibrary(HINSTANCE hLibrary) {
  TableEntry* entry = EntryOf(hLibrary);
  if (!entry || entry->loads == 0) return;
  if (--entry->loads == 0 && entry->library.detach) entry->library.detach();
}
