// Message boxes: modal, owned by a window that is disabled meanwhile.
#include "windows/control_classes.h"
#include "windows/window_record.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// The icon bits form one number, not separate flags: MB_ICONEXCLAMATION (0x30) contains the bits
// of MB_ICONSTOP (0x10) and MB_ICONQUESTION (0x20), so the masked value is compared whole.
QMessageBox::Icon IconOfStyle(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The width a title bar needs to show `caption` whole. A window manager
// writes it beside the icon and before the buttons. On Wayland, Qt draws the
// frame itself and centres the caption, in letters of 14 pixels, over the
// whole width, cutting what reaches the icon or the three buttons: the room
// those take is needed on both sides.
int TitleBarWidthFor(const QMessageBox& box, const QString& caption) {
  constexpr int kTitleBarButtonsRoom = 120;
  constexpr int kDrawnFrameSideRoom = 80;
  constexpr int kDrawnFrameLetterPixels = 14;
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    return box.fontMetrics().horizontalAdvance(caption) + kTitleBarButtonsRoom;
  QFont font = box.font();
  font.setPixelSize(kDrawnFrameLetterPixels);
  return QFontMetrics(font).horizontalAdvance(caption) + 2 * kDrawnFrameSideRoom;
}

// A box is at least as wide as its caption needs, so the title bar shows the
// caption whole: QMessageBox sizes itself by its text alone.
void MakeRoomForCaption(QMessageBox& box) {
  auto* layout = qobject_cast<QGridLayout*>(box.layout());
  if (!layout) return;
  const int width = TitleBarWidthFor(box, box.windowTitle());
  layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), layout->rowCount(), 0, 1,
                  layout->columnCount());
}

bool AsksYesOrNo(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO; }

}  // namespace

int MessageBox(HWND hwndOwner, LPCSTR text, LPCSTR caption, UINT style) {
  const HWND owner = TopLevelOf(hwndOwner);
  const bool yesNo = AsksYesOrNo(style);
  QMessageBox box(IconOfStyle(style), QString::fromUtf8(caption ? caption : "Error"),
                  QString::fromUtf8(text ? text : ""), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                  WidgetOfWindow(owner));
  // By default Qt guesses the format, and text that looks like HTML would be shown as markup.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(yesNo ? QMessageBox::Yes : QMessageBox::Ok);
  MakeRoomForCaption(box);

  // An owner that was already disabled, as by an outer modal window, must stay so afterwards.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  const int answer = box.exec();
  // The owner may be destroyed while exec() runs its event loop. It is enabled before it is
  // activated, as a disabled window takes no input.
  if (disableOwner && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
    if (QWidget* widget = WidgetOfWindow(owner); widget && widget->isVisible()) widget->activateWindow();
  }
  if (!yesNo) return IDOK;
  // Any answer but Yes counts as No.
  return answer == QMessageBox::Yes ? IDYES : IDNO;
}
