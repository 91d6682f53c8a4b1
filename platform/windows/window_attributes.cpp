// What a window is: its parent, control ID, the program's value and its text.
#include "windows/edit_control.h"
#include "windows/window_record.h"

#include <QAbstractButton>
#include <QLabel>

#include <algorithm>
#include <cstring>

namespace {

// The text as the window shows it; controls that draw their own keep it in
// the record.
QString TextOf(const HWND__& window) {
  QWidget* widget = window.widget;
  if (!widget) return QString::fromStdString(window.text);
  switch (window.kind) {
    case WindowKind::Dialog:
      return widget->windowTitle();
    case WindowKind::Edit:
      return static_cast<QLineEdit*>(widget)->text();
    case WindowKind::Button:
      return static_cast<QAbstractButton*>(widget)->text();
    case WindowKind::Static:
      if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) return label->text();
      break;
    case WindowKind::Custom:
      break;
  }
  return QString::fromStdString(window.text);
}

void SetTextOf(HWND__& window, const QString& text) {
  window.text = text.toStdString();
  QWidget* widget = window.widget;
  if (!widget) return;
  switch (window.kind) {
    case WindowKind::Dialog:
      widget->setWindowTitle(text);
      break;
    case WindowKind::Edit:
      static_cast<EditControl*>(widget)->setControlText(text);
      break;
    case WindowKind::Button:
      static_cast<QAbstractButton*>(widget)->setText(text);
      break;
    case WindowKind::Static:
      if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) label->setText(text);
      break;
    case WindowKind::Custom:
      widget->update();
      break;
  }
}

// The text as bytes: an edit field gives back bytes it was set to exactly
// (names in any encoding); everything else is text, in UTF-8.
QByteArray BytesOf(const HWND__& window) {
  if (window.kind == WindowKind::Edit && window.widget) return static_cast<EditControl*>(window.widget.data())->controlBytes();
  return TextOf(window).toUtf8();
}

// The length of the longest start of `bytes` of at most `limit` bytes that
// does not cut a UTF-8 sequence.
std::size_t WholeCharactersWithin(const QByteArray& bytes, std::size_t limit) {
  std::size_t length = std::min<std::size_t>(bytes.size(), limit);
  if (length == static_cast<std::size_t>(bytes.size())) return length;
  while (length > 0 && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

HWND GetParent(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  if (!window) return nullptr;
  return window->parent ? window->parent : window->owner;
}

// IDs are 16-bit; -1 (0xFFFF) of the static texts reads back as -1.
int GetDlgCtrlID(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window ? static_cast<std::int16_t>(window->controlId) : 0;
}

LPARAM GetWindowLongPtr(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window ? window->userValue : 0;
}

void SetWindowLongPtr(HWND hwnd, LPARAM value) {
  if (HWND__* window = LiveWindow(hwnd)) window->userValue = value;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  HWND__* window = LiveWindow(hwnd);
  const QByteArray text = window ? BytesOf(*window) : QByteArray();
  const std::size_t length = WholeCharactersWithin(text, static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, text.constData(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

int GetWindowTextLength(HWND hwnd) {
  HWND__* window = LiveWindow(hwnd);
  return window ? static_cast<int>(BytesOf(*window).size()) : 0;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  HWND__* window = LiveWindow(hwnd);
  if (!window) return FALSE;
  const QByteArray bytes(text ? text : "");
  if (window->kind == WindowKind::Edit && window->widget) {
    window->text = bytes.toStdString();
    static_cast<EditControl*>(window->widget.data())->setControlBytes(bytes);
    return TRUE;
  }
  SetTextOf(*window, QString::fromUtf8(bytes));
  return TRUE;
}
