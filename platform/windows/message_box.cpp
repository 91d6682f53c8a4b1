// Message boxes: modal, owned by a window that is disabled meanwhile.
#include "windows/control_classes.h"
#include "windows/window_record.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon IconOfStyle(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

bool AsksYesOrNo(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO; }

}  // namespace

int MessageBox(HWND hwndOwner, LPCSTR text, LPCSTR caption, UINT style) {
  const HWND owner = TopLevelOf(hwndOwner);
  const bool yesNo = AsksYesOrNo(style);
  QMessageBox box(IconOfStyle(style), QString::fromUtf8(caption ? caption : "Error"),
                  QString::fromUtf8(text ? text : ""), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  WidgetOfWindow(owner));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);

  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  const int answer = box.exec();
  if (disableOwner && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    if (QWidget* widget = WidgetOfWindow(owner); widget && widget->isVisible()) widget->activateWindow();
  }
  if (!yesNo) return IDOK;
  return answer == QMessageBox::Yes ? IDYES : IDNO;
}
