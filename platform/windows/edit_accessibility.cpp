/*
 * Presents an edit field to assistive technology as editable text. The installed factory makes an
 * EditFieldAccessible for an EditControl, and interface_cast hands out its text and editing sides.
 * Queries read the field's current text, caret and selection on every call, so no copy can fall
 * out of date. Changes to the text all run through replaceText, which selects a range and then
 * edits it.
 */
#include "windows/edit_accessibility.h"

#include "windows/edit_control.h"
#include "windows/text_pieces.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

QString Answer(const TextPiece& piece, int* startOffset, int* endOffset) {
  *startOffset = piece.start;
  *endOffset = piece.end;
  return piece.text;
}

// Goes by the object's real type and ignores the class name. A null answer lets Qt ask its other
// factories; an interface returned here is then owned by Qt's cache.
QAccessibleInterface* EditFieldInterface(const QString&, QObject* object) {
  auto* field = dynamic_cast<EditControl*>(object);
  return field ? new EditFieldAccessible(field) : nullptr;
}

}  // namespace

EditFieldAccessible::EditFieldAccessible(EditControl* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but an EditControl.
EditControl* EditFieldAccessible::field() const { return static_cast<EditControl*>(widget()); }

// The field's value is its text as typed; its name comes from its label.
QString EditFieldAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return field()->text();
  return QAccessibleWidget::text(kind);
}

void EditFieldAccessible::setText(QAccessible::Text kind, const QString& text) {
  if (kind != QAccessible::Value) {
    QAccessibleWidget::setText(kind, text);
    return;
  }
  // Replacing the whole range, rather than setting the text directly, keeps the read-only check
  // and the validator in force.
  replaceText(0, characterCount(), text);
}

QAccessible::State EditFieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = !field()->isReadOnly();
  state.readOnly = field()->isReadOnly();
  state.selectableText = true;
  return state;
}

void* EditFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The casts matter: with several base classes each one sits at its own address inside the
  // object, and the caller turns the void pointer straight back into the type it asked for.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void EditFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // The field has at most one selection, so any index but 0 reports the empty range 0 to 0.
  if (selectionIndex != 0 || !field()->hasSelectedText()) return;
  *startOffset = field()->selectionStart();
  *endOffset = *startOffset + field()->selectionLength();
}

int EditFieldAccessible::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

// With a single selection to hold, adding one replaces the one before.
void EditFieldAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditFieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) field()->deselect();
}

void EditFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int count = characterCount();
  const int start = std::clamp(startOffset, 0, count);
  // Both ends are clamped first, so the length may be negative: in a text of 5 characters, 4 and 1
  // give start 4 and length -3.
  field()->setSelection(start, std::clamp(endOffset, 0, count) - start);
}

int EditFieldAccessible::cursorPosition() const { return field()->cursorPosition(); }

void EditFieldAccessible::setCursorPosition(int position) { field()->setCursorPosition(position); }

QString EditFieldAccessible::text(int startOffset, int endOffset) const {
  const QString all = field()->text();
  const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  // A negative end means the end of the text. An end before the start is raised to it, so 3 and 1
  // give an empty string, not a reversed piece.
  const int end = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
  return all.mid(start, end - start);
}

int EditFieldAccessible::QueryOffset(int offset) const {
  if (offset == -1) return characterCount();
  if (offset == -2) return cursorPosition();
  return offset;
}

QString EditFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                              int* endOffset) const {
  // The special offsets are resolved before the text is cut up, since the piece functions are
  // given a plain position. The same goes for the two queries below.
  return Answer(PieceBefore(field()->text(), QueryOffset(offset), boundary), startOffset, endOffset);
}

QString EditFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                             int* endOffset) const {
  return Answer(PieceAfter(field()->text(), QueryOffset(offset), boundary), startOffset, endOffset);
}

QString EditFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                          int* endOffset) const {
  return Answer(PieceAt(field()->text(), QueryOffset(offset), boundary), startOffset, endOffset);
}

int EditFieldAccessible::characterCount() const { return static_cast<int>(field()->text().size()); }

// The character's box on the screen: measured from the caret, whose place
// the field knows after its scrolling, in the font the field draws with.
QRect EditFieldAccessible::characterRect(int offset) const {
  const QString shown = field()->text();
  // The end of the text is a valid caret position but has no character, so it gets an empty
  // rectangle.
  if (offset < 0 || offset >= shown.size()) return QRect();
  const QFontMetrics metrics = field()->fontMetrics();
  const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  // Moves from the caret by the difference of two text widths. With the caret at x 30 after text
  // 24 wide, a character that starts 8 into the text lies at 30 + 8 - 24 = 14.
  const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                metrics.horizontalAdvance(shown.left(field()->cursorPosition()));
  const QRect box(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), caret.height());
  return QRect(field()->mapToGlobal(box.topLeft()), box.size());
}

int EditFieldAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = field()->mapFromGlobal(point);
  // Points are given in screen coordinates; one outside the field gives -1, not the nearest
  // character.
  return field()->rect().contains(local) ? field()->cursorPositionAt(local) : -1;
}

// Works by moving the caret, so the call changes the caret's place as well as the view. The end
// index is ignored.
void EditFieldAccessible::scrollToSubstring(int startIndex, int) { setCursorPosition(startIndex); }

// Reports no formatting, over an empty range at the offset.
QString EditFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return QString();
}

void EditFieldAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

// An empty range selects nothing, so the text goes in at the offset and replaces none.
void EditFieldAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// Through the selection and insert(), so that the field's validator takes or
// refuses the edit whole, as it does a paste.
void EditFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  // Must come before the selection is touched, so a refused edit leaves caret and selection as
  // they were.
  if (field()->isReadOnly()) return;
  setSelection(0, startOffset, endOffset);
  // The selection test is needed: del() without a selection removes the character after the caret,
  // so deleting an empty range such as 3 to 3 would lose one.
  if (text.isEmpty() && field()->hasSelectedText()) {
    field()->del();
    return;
  }
  field()->insert(text);
}

void InstallEditFieldAccessibility() {
  // The static's initialiser runs only on the first call, so repeated calls do not register the
  // factory again.
  static const bool installed = [] {
    QAccessible::installFactory(EditFieldInterface);
    return true;
  }();
  (void)installed;
}
