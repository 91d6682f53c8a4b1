/*
 * Keeps the records behind window handles and tells live handles from retired ones. A handle is
 * its record's address; NewWindowRecord enters it in the live set and notes it on the widget, so
 * lookups work in both directions. Retiring only removes it from the set.
 */
#include "windows/window_record.h"

#include "windows/control_classes.h"

#include <memory>
#include <unordered_set>

namespace {

const char* const kHandleProperty = "vesprelWindowHandle";

struct WindowTable {
  // Each record is allocated separately, so its address holds while the vector grows.
  std::vector<std::unique_ptr<HWND__>> records;  // live and retired alike
  std::unordered_set<HWND> live;
};

WindowTable& Table() {
  static WindowTable table;
  return table;
}

}  // namespace

HWND NewWindowRecord(WindowKind kind, QWidget* widget) {
  auto& table = Table();
  auto record = std::make_unique<HWND__>();
  record->kind = kind;
  record->widget = widget;
  HWND hwnd = record.get();
  table.records.push_back(std::move(record));
  table.live.insert(hwnd);
  if (widget) widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(hwnd)));
  return hwnd;
}

HWND__* LiveWindow(HWND hwnd) {
  // Looks up the pointer value before anything reads the record, so a stale handle is never
  // dereferenced here.
  return hwnd && Table().live.contains(hwnd) ? hwnd : nullptr;
}

HWND__* LiveDialog(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window && window->kind == WindowKind::Dialog ? window : nullptr;
}

void RetireWindowRecord(HWND hwnd) {
  Table().live.erase(hwnd);
}

std::vector<HWND> DialogsOwnedBy(HWND hwnd) {
  std::vector<HWND> owned;
  // Collected into a separate vector, so DestroyWindow can retire these dialogs while looping over
  // the result.
  for (HWND window : Table().live)
    if (window->kind == WindowKind::Dialog && window->owner == hwnd) owned.push_back(window);
  return owned;
}

HWND TopLevelOf(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  if (!window) return nullptr;
  return window->parent ? window->parent : hwnd;
}

BOOL IsWindow(HWND hwnd) {
  return LiveWindow(hwnd) ? TRUE : FALSE;
}

QWidget* WidgetOfWindow(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window ? window->widget.data() : nullptr;
}

HWND WindowFromWidget(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant handle = widget->property(kHandleProperty);
    // The property stays on the widget after its record is retired, hence the check through
    // LiveWindow.
    if (handle.isValid()) return LiveWindow(reinterpret_cast<HWND>(handle.value<quintptr>()));
    if (widget->isWindow()) break;  // a message box or file dialog is no window of ours
  }
  return nullptr;
}
