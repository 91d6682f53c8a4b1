#include "windows/dialog_controls.h"

#include "windows/control_widget_registry.h"
#include "windows/dialog_accessibility.h"
#include "windows/edit_control.h"
#include "windows/icon_handle.h"
#include "windows/icon_sizes.h"
#include "windows/window_record.h"

#include <QLabel>
#include <QPushButton>

namespace {

struct MadeControl {
  QWidget* widget = nullptr;
  WindowKind kind = WindowKind::Custom;
};

// A control's text as a string; a number given for the text (an icon's) has none.
std::string TextOf(const DialogItemTemplate& item) { return item.text.isOrdinal ? std::string() : item.text.name; }

// The result may point into the item's own string, so it is valid only as long as the item is.
LPCSTR IconNameOf(const DialogItemTemplate& item) {
  return item.text.isOrdinal ? MAKEINTRESOURCE(item.text.ordinal) : item.text.name.c_str();
}

Qt::Alignment AlignmentOfStatic(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT: return Qt::AlignRight | Qt::AlignTop;
    // Static types other than centred and right-aligned ones are set to the left.
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

// The icon in the screen's own pixels, at its own size to the dialog: at a
// scale of the desktop's that is no whole number it is made smoothly from the
// next whole enlargement, so that its one-pixel lines keep one width (drawn
// as it is, some would be one screen pixel wide and some two).
QPixmap IconForScreen(const QPixmap& icon, qreal ratio) {
  if (icon.isNull() || ratio == 1 || icon.width() != icon.height()) return icon;
  const int size = qRound(icon.deviceIndependentSize().width() * ratio);
  QPixmap shown = QPixmap::fromImage(IconImageAtSize(icon.toImage(), size));
  shown.setDevicePixelRatio(ratio);
  return shown;
}

QWidget* MakeStatic(HINSTANCE instance, const DialogItemTemplate& item, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFocusPolicy(Qt::NoFocus);
  if ((item.style & SS_TYPEMASK) == SS_ICON) {
    label->setPixmap(IconForScreen(PixmapOfIcon(LoadIcon(instance, IconNameOf(item))), parent->devicePixelRatioF()));
    return label;
  }
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(AlignmentOfStatic(item.style));
  label->setText(QString::fromStdString(TextOf(item)));
  return label;
}

// No button is a default button in Qt's sense: Enter belongs to the dialog manager.
QWidget* MakeButton(const DialogItemTemplate& item, QWidget* parent) {
  auto* button = new QPushButton(QString::fromStdString(TextOf(item)), parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QWidget* MakeEdit(const DialogItemTemplate& item, QWidget* parent) {
  auto* edit = new EditControl(item.style, parent);
  edit->setControlText(QString::fromStdString(TextOf(item)));
  return edit;
}

// The text in the create record points into the caller's string, which ends with CreateControl: a
// maker that needs it later must copy it. A class without a maker gives null, which fails the
// dialog's creation.
QWidget* MakeCustom(HWND hDlg, const DialogItemTemplate& item, const std::string& text, QSize size, QWidget* parent) {
  const CONTROLWIDGETPROC make = ControlWidgetMaker(item.className.c_str());
  if (!make) return nullptr;
  const CONTROL_CREATE create{hDlg->instance, hDlg, item.id, item.style, text.c_str(), size.width(), size.height()};
  QWidget* widget = make(create, parent);
  // A maker may ignore the parent it is given; the widget would then be a window of its own, not a
  // part of the dialog.
  if (widget && widget->parentWidget() != parent) widget->setParent(parent);
  return widget;
}

bool IsClass(const DialogItemTemplate& item, const char* systemClass) {
  return QString::fromStdString(item.className).compare(QLatin1String(systemClass), Qt::CaseInsensitive) == 0;
}

// The three system classes are tested first, so a maker registered under one of their names is not
// reached from here.
MadeControl MakeControl(HWND hDlg, const DialogItemTemplate& item, const std::string& text, QSize size) {
  QWidget* parent = hDlg->widget;
  if (IsClass(item, "STATIC")) return {MakeStatic(hDlg->instance, item, parent), WindowKind::Static};
  if (IsClass(item, "BUTTON")) return {MakeButton(item, parent), WindowKind::Button};
  if (IsClass(item, "EDIT")) return {MakeEdit(item, parent), WindowKind::Edit};
  return {MakeCustom(hDlg, item, text, size, parent), WindowKind::Custom};
}

// An icon control takes the icon's own size, whatever the template says.
QRect ControlGeometry(const DialogItemTemplate& item, const QRect& rect, QWidget* widget) {
  auto* label = qobject_cast<QLabel*>(widget);
  // The type bits have this meaning only for static controls, so the label test keeps out buttons
  // and edit fields whose style happens to match. An icon that did not load has a null pixmap and
  // keeps the template's rectangle. The size is in device-independent pixels: a 64-pixel pixmap
  // with ratio 2 takes 32.
  if ((item.style & SS_TYPEMASK) == SS_ICON && label && !label->pixmap().isNull())
    return QRect(rect.topLeft(), label->pixmap().deviceIndependentSize().toSize());
  return rect;
}

// Tab stops take the focus from Tab and clicks, other controls from clicks only.
void ApplyFocusPolicy(QWidget* widget, DWORD style) {
  if (widget->focusPolicy() == Qt::NoFocus) return;
  widget->setFocusPolicy(style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
}

// A click on any button is the command of its control ID with BN_CLICKED.
void ConnectClicks(HWND hDlg, WORD id, QWidget* widget) {
  // The cast also catches buttons from registered makers, as long as they derive from
  // QAbstractButton; other widgets send no command from here.
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (!button) return;
  // With the button as context object, the connection ends when the button is destroyed. The
  // handle and the ID are captured by value because the template item need not outlive this call.
  QObject::connect(button, &QAbstractButton::clicked, button, [hDlg, id] { SendDialogCommand(hDlg, id); });
}

// Qt's own focus chain follows the template, so that even Qt's choices agree.
void ChainInTemplateOrder(const std::vector<HWND>& controls) {
  QWidget* previous = nullptr;
  for (HWND control : controls) {
    QWidget* widget = control->widget;
    if (widget->focusPolicy() == Qt::NoFocus) continue;
    // Links neighbours in pairs: with controls A, label, B, C the calls are A to B and B to C.
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

bool CreateControl(HWND hDlg, const DialogItemTemplate& item, const DialogBaseUnits& units) {
  WNDCLASS wc;
  // System classes must be registered as well, not only custom ones: the window procedure stored
  // in the record below comes from this lookup.
  if (!GetClassInfo(hDlg->instance, item.className.c_str(), &wc)) return false;
  const std::string text = TextOf(item);
  const QRect templateRect = DialogUnitsToPixels(units, item.x, item.y, item.cx, item.cy);
  const MadeControl made = MakeControl(hDlg, item, text, templateRect.size());
  if (!made.widget) return false;

  made.widget->setGeometry(ControlGeometry(item, templateRect, made.widget));
  ApplyFocusPolicy(made.widget, item.style);
  // A Qt child appears together with its parent unless it was hidden explicitly, so an item
  // without WS_VISIBLE needs this call.
  if (!(item.style & WS_VISIBLE)) made.widget->hide();
  if (item.style & WS_DISABLED) made.widget->setEnabled(false);

  // The record is made only once the widget exists, so a failed item leaves none behind. It
  // repeats the style, text and enabled state given to the widget, and the two must agree.
  const HWND control = NewWindowRecord(made.kind, made.widget);
  control->windowProc = wc.lpfnWndProc;
  control->instance = hDlg->instance;
  control->parent = hDlg;
  control->style = item.style;
  control->controlId = item.id;
  control->text = text;
  control->enabled = !(item.style & WS_DISABLED);
  // The list keeps the template's order, on which the focus chain depends.
  hDlg->controls.push_back(control);
  ConnectClicks(hDlg, item.id, made.widget);
  return true;
}

}  // namespace

void SendDialogCommand(HWND hDlg, int id) {
  // The ID travels in wParam and the notification code in the high word of lParam, the layout that
  // TMessage and DispatchCommand take apart. The cast keeps 16 bits, so an ID of -1 is sent as
  // 65535.
  SendMessage(hDlg, WM_COMMAND, static_cast<WORD>(id), MAKELPARAM(0, BN_CLICKED));
}

bool CreateDialogControls(HWND hDlg, const DialogTemplate& dialog, const DialogBaseUnits& units) {
  for (const DialogItemTemplate& item : dialog.items)
    if (!CreateControl(hDlg, item, units)) return false;
  // Both steps read the finished widgets: the chain needs the focus policies, the label match
  // needs the geometry.
  ChainInTemplateOrder(hDlg->controls);
  TieLabelsToFields(hDlg->controls);
  return true;
}
