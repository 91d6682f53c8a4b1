#include "windows/edit_control.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit draws its text this far inside its contents rectangle on each side.
constexpr int kLineEditSideMargin = 2;
// The text cursor after the last character needs a pixel of its own.
constexpr int kCursorWidth = 1;
// Qt's largest text length, which EM_LIMITTEXT with 0 stands for.
constexpr int kLargestTextLimit = 32767;

// The text with its letters turned into capitals one by one (never longer).
QString UpperCaseLetters(QString text) {
  for (QChar& c : text) c = c.toUpper();
  return text;
}

}  // namespace

EditControlValidator::EditControlValidator(EditControl* edit) : QValidator(edit), edit_(edit) {}

QValidator::State EditControlValidator::validate(QString& text, int&) const {
  if (edit_->upperCase()) text = UpperCaseLetters(text);
  if (!edit_->fitsTextLimit(text)) return Invalid;
  if (!edit_->scrollsSideways() && !edit_->fitsVisibleWidth(text)) return Invalid;
  return Acceptable;
}

EditControl::EditControl(DWORD style, QWidget* parent)
    : QLineEdit(parent),
      upperCase_(style & ES_UPPERCASE),
      scrollsSideways_(style & ES_AUTOHSCROLL),
      byteLimit_(kLargestTextLimit) {
  setFrame(style & WS_BORDER);
  setValidator(new EditControlValidator(this));
}

void EditControl::setControlText(const QString& text) { setText(upperCase_ ? UpperCaseLetters(text) : text); }

void EditControl::setTextLimit(int limit) {
  byteLimit_ = limit > 0 ? limit : kLargestTextLimit;
  setMaxLength(byteLimit_);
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

// The validator alone would upper-case too, but a validator that changes the
// text clears the undo history at every key: give QLineEdit the capital.
//
// A text set wider than the field is kept, and then Qt's line control lets
// the validator's refusals pass: refuse typed characters here.
void EditControl::keyPressEvent(QKeyEvent* event) {
  const bool typesCharacter = !event->text().isEmpty() && event->text().front().isPrint();
  if (typesCharacter && !scrollsSideways_ && !hasSelectedText() && !fitsVisibleWidth(text())) {
    event->accept();
    return;
  }
  const QString upper = upperCase_ ? UpperCaseLetters(event->text()) : event->text();
  if (upper == event->text()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QKeyEvent capital(event->type(), event->key(), event->modifiers(), upper, event->isAutoRepeat(),
                    static_cast<quint16>(event->count()));
  QLineEdit::keyPressEvent(&capital);
  event->setAccepted(capital.isAccepted());
}
