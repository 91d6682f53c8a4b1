/*
 * Tells Qt how to announce dialogs: a factory gives dialog widgets the dialog role, and edit
 * fields are matched by position to the labels in front of them. A matched label becomes the
 * field's buddy, from which Qt takes the field's accessible name. The matching reads widget
 * geometry, so the controls must be placed before TieLabelsToFields runs.
 */
#include "windows/accessibility.h"
#include "windows/dialog_accessibility.h"

#include "windows/dialog_widget.h"
#include "windows/window_record.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include <optional>

namespace {

// A dialog window is a plain widget, which Qt would announce as a filler.
QAccessibleInterface* DialogInterface(const QString&, QObject* object) {
  auto* dialog = dynamic_cast<DialogWidget*>(object);
  // A null result leaves the object to Qt's other factories.
  return dialog ? new QAccessibleWidget(dialog, QAccessible::Dialog) : nullptr;
}

// Icons are QLabel widgets too, so the style has to rule them out. The cast test here is what
// makes the static_cast in LabelInFrontOf valid.
bool IsTextLabel(HWND control) {
  return control->kind == WindowKind::Static && (control->style & SS_TYPEMASK) != SS_ICON &&
         qobject_cast<QLabel*>(control->widget.data()) != nullptr;
}

// The label whose middle lies within the field's height and which ends left
// of the field, the nearest one.
QLabel* LabelInFrontOf(const QWidget* field, const std::vector<HWND>& controls) {
  const QRect fieldRect = field->geometry();
  QLabel* nearest = nullptr;
  std::optional<int> nearestGap;
  for (HWND control : controls) {
    if (!IsTextLabel(control)) continue;
    auto* label = static_cast<QLabel*>(control->widget.data());
    const QRect labelRect = label->geometry();
    const int middle = labelRect.center().y();
    // QRect::right() is the last column inside the rectangle, hence the + 1: a label at x 10 with
    // width 40 has right() 49, so a field at x 50 gives gap 0. A label that reaches into the field
    // or lies beyond it gives a negative gap and is passed over.
    const int gap = fieldRect.left() - (labelRect.right() + 1);
    if (middle < fieldRect.top() || middle > fieldRect.bottom() || gap < 0) continue;
    // With equal gaps the label that comes first in the list stays.
    if (!nearestGap || gap < *nearestGap) {
      nearest = label;
      nearestGap = gap;
    }
  }
  return nearest;
}

}  // namespace

void InstallDialogAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(DialogInterface);
    return true;
  }();
  (void)installed;
}

void TieLabelsToFields(const std::vector<HWND>& controls) {
  for (HWND control : controls) {
    if (control->kind != WindowKind::Edit || !control->widget) continue;
    if (QLabel* label = LabelInFrontOf(control->widget, controls)) label->setBuddy(control->widget);
  }
}

BOOL SetAccessibleName(HWND hwnd, LPCSTR name) {
  HWND__* window = LiveWindow(hwnd);
  if (!window || !window->widget) return FALSE;
  // A null name is set as an empty one.
  window->widget->setAccessibleName(QString::fromUtf8(name ? name : ""));
  return TRUE;
}
