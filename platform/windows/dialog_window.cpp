/*
 * Makes the top-level widget of a dialog from its template: window flags from the style bits, then
 * title, font, icon, modality and geometry. The widget is returned without being shown and without
 * a window record, which the dialog manager adds. Positions count from the owner's client area, or
 * from the primary screen's corner without an owner.
 */
#include "windows/dialog_window.h"

#include "windows/dialog_widget.h"
#include "windows/icon_sizes.h"
#include "windows/icon_handle.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace {

constexpr DWORD kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;

// A modal frame or an owner makes a dialog window; otherwise an ordinary window.
Qt::WindowFlags WindowFlagsOf(DWORD style, bool owned) {
  Qt::WindowFlags flags = (style & DS_MODALFRAME) || owned ? Qt::Dialog : Qt::Window;
  flags |= Qt::CustomizeWindowHint;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be set; a border
  // alone gives no title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  if (!(style & kFrameStyles) && !(style & DS_MODALFRAME)) flags |= Qt::FramelessWindowHint;
  return flags;
}

QPoint ClientOriginOf(const QWidget* owner) {
  if (owner) return owner->mapToGlobal(QPoint(0, 0));
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().topLeft() : QPoint(0, 0);
}

// The class's icon at every size a desktop asks for, so that none of them
// has to scale it on its own (a blurred 16-pixel title-bar icon).
QIcon IconAtDesktopSizes(const QPixmap& pixmap) {
  QIcon icon;
  for (int size : kDesktopIconSizes) icon.addPixmap(QPixmap::fromImage(IconImageAtSize(pixmap.toImage(), size)));
  return icon;
}

}  // namespace

DialogWidget* MakeDialogWidget(const DialogWindowRequest& request, const DialogBaseUnits& units) {
  const DialogTemplate& dialog = *request.dialog;
  auto* widget = new DialogWidget(request.owner, WindowFlagsOf(dialog.style, request.owner != nullptr));
  widget->setWindowTitle(QString::fromStdString(dialog.caption));
  widget->setFont(DialogFont(dialog));
  if (HICON icon = request.windowClass->hIcon) widget->setWindowIcon(IconAtDesktopSizes(PixmapOfIcon(icon)));
  if (request.modal) widget->setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);

  const QRect client = DialogUnitsToPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
  // With base units of 8 x 15, the template position 10, 8 is 20, 15 pixels; an owner whose client
  // area starts at 300, 200 puts the dialog at 320, 215. Qt's geometry leaves out the frame, so
  // the size is the client area's.
  widget->setGeometry(QRect(ClientOriginOf(request.owner) + client.topLeft(), client.size()));
  if (!(dialog.style & WS_THICKFRAME)) widget->setFixedSize(client.size());
  return widget;
}
