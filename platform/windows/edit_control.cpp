#include "windows/edit_control.h"

#include "windows/dropped_files.h"
#include "windows/edit_accessibility.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// QLineEdit draws its text this far inside its contents rectangle on each side.
constexpr int kLineEditSideMargin = 2;
// The text cursor after the last character needs a pixel of its own.
constexpr int kCursorWidth = 1;
// Qt's largest text length, which EM_LIMITTEXT with 0 stands for.
constexpr int kLargestTextLimit = 32767;

// The field's font as the parent gives it, but for its letters, which are
// drawn as capitals. Only the look changes: the text, its length, the cursor
// and selection positions, undo and the clipboard keep the letters as typed.
// Its metrics measure the capitals too, letter for letter ("\u00df" stays one
// letter), so the shown width is measured from the text itself.
QFont CapitalsFont() {
  QFont capitals;
  capitals.setCapitalization(QFont::AllUppercase);
  return capitals;
}

bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// `text` with what an edit put into `before` cut at its first line end: the
// part of `text` between what it shares with `before` at its start and at its
// end is what was inserted. The cursor goes after the part that stays.
bool CutInsertedAtLineEnd(const QString& before, QString& text, int& position) {
  qsizetype head = 0;
  while (head < before.size() && head < text.size() && before[head] == text[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < text.size() - head &&
         before[before.size() - 1 - tail] == text[text.size() - 1 - tail]) {
    ++tail;
  }
  const QString inserted = text.mid(head, text.size() - head - tail);
  const auto lineEnd = std::find_if(inserted.begin(), inserted.end(), IsLineEnd);
  if (lineEnd == inserted.end()) return false;
  const QString firstLine = inserted.left(lineEnd - inserted.begin());
  text = text.left(head) + firstLine + text.right(tail);
  position = static_cast<int>(head + firstLine.size());
  return true;
}

}  // namespace

EditControlValidator::EditControlValidator(EditControl* edit) : QValidator(edit), edit_(edit) {}

// The field's own text always passes; only an edit that would pass the limit
// is refused, and the user hears it, as the key or paste changes nothing. A
// paste of several lines keeps its first.
QValidator::State EditControlValidator::validate(QString& text, int& position) const {
  if (text.contains(u'\r') || text.contains(u'\n')) CutInsertedAtLineEnd(edit_->settledText(), text, position);
  const bool fits = edit_->fitsTextLimit(text) && (edit_->scrollsSideways() || edit_->fitsVisibleWidth(text));
  if (fits) return Acceptable;
  QApplication::beep();
  return Invalid;
}

EditControl::EditControl(DWORD style, QWidget* parent)
    : QLineEdit(parent),
      upperCase_(style & ES_UPPERCASE),
      scrollsSideways_(style & ES_AUTOHSCROLL),
      byteLimit_(kLargestTextLimit) {
  InstallEditFieldAccessibility();
  setFrame(style & WS_BORDER);
  if (upperCase_) setFont(CapitalsFont());
  setValidator(new EditControlValidator(this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { settled_ = text; });
}

// The cursor goes to the start, as a field that never scrolls shows it: a
// text wider than the field then shows its start (the directory of a path),
// not its end.
void EditControl::setControlText(const QString& text) {
  setBytes_ = QByteArray();
  shownForBytes_.clear();
  setText(text);
  settled_ = text;
  if (!scrollsSideways_) setCursorPosition(0);
}

void EditControl::setControlBytes(const QByteArray& bytes) {
  const QString shown = QString::fromUtf8(bytes);
  setControlText(shown);
  setBytes_ = bytes;
  shownForBytes_ = shown;
}

QByteArray EditControl::controlBytes() const {
  const QString shown = text();
  return shown == shownForBytes_ && !setBytes_.isNull() ? setBytes_ : shown.toUtf8();
}

// Qt's own length limit would cut a paste to what fits and insert that part;
// left at its largest, the validator refuses the whole paste instead.
void EditControl::setTextLimit(int limit) {
  byteLimit_ = limit > 0 ? limit : kLargestTextLimit;
  setMaxLength(kLargestTextLimit);
}

// Programs keep the text in byte buffers of the limit's size (plus a NUL), as
// UTF-8: counting bytes, not characters, means a text within the limit always
// fits such a buffer whole and is never cut into another name.
bool EditControl::fitsTextLimit(const QString& text) const { return text.toUtf8().size() <= byteLimit_; }

bool EditControl::fitsVisibleWidth(const QString& text) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
  const int usable = contents.width() - 2 * kLineEditSideMargin - kCursorWidth;
  return fontMetrics().horizontalAdvance(text) <= usable;
}

// A text set wider than the field is kept, and then Qt's line control lets
// the validator's refusals pass: refuse typed characters here.
void EditControl::keyPressEvent(QKeyEvent* event) {
  const bool typesCharacter = !event->text().isEmpty() && event->text().front().isPrint();
  if (typesCharacter && !scrollsSideways_ && !hasSelectedText() && !fitsVisibleWidth(text())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

// A file manager offers files as a URI list, often with the URIs as text
// besides: the field takes the first file's path, never the URI text.
void EditControl::dragEnterEvent(QDragEnterEvent* event) {
  if (!OffersFiles(event->mimeData())) {
    QLineEdit::dragEnterEvent(event);
    return;
  }
  AcceptFileDrag(event);
}

void EditControl::dragMoveEvent(QDragMoveEvent* event) {
  if (!OffersFiles(event->mimeData())) {
    QLineEdit::dragMoveEvent(event);
    return;
  }
  AcceptFileDrag(event);
}

void EditControl::AcceptFileDrag(QDragMoveEvent* event) {
  if (FirstDroppedFile(event->mimeData()) && isEnabled() && !isReadOnly()) event->acceptProposedAction();
}

void EditControl::dropEvent(QDropEvent* event) {
  if (!OffersFiles(event->mimeData())) {
    QLineEdit::dropEvent(event);
    return;
  }
  const std::optional<QByteArray> path = FirstDroppedFile(event->mimeData());
  if (!path || path->size() > byteLimit_) {
    QApplication::beep();
    return;
  }
  event->acceptProposedAction();
  setControlBytes(*path);
  setFocus(Qt::OtherFocusReason);
}
