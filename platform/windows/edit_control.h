// The EDIT control: a one-line field. ES_UPPERCASE shows its letters as
// capitals, typed and set alike, while the text keeps the letters as they were
// typed or set: on a file system where case matters, a name turned into
// capitals would name another file. With ES_AUTOHSCROLL the field scrolls
// sideways and holds any text within its limit. Without it the field never
// scrolls: typing stops when the shown text fills the visible width, and a
// text set wider than that shows from its start. A key or paste refused
// either way beeps and changes nothing. Pasted or dropped text is taken up to
// its first line end, as a one-line field takes it. A local file dropped onto
// the field (the first of several) puts its path in place of the text; a drop
// of other URIs is refused with a beep. Text set as bytes that are not UTF-8
// (a file's name in another encoding) shows with replacement marks, and the
// field gives back those very bytes for as long as its text is unchanged.
#pragma once

#include "windows/windows.h"

#include <QLineEdit>
#include <QValidator>

class EditControl;

// Refuses text over the byte limit, or shown wider than the field where the
// style says so. Typing, pasting and insert() all pass through it.
class EditControlValidator : public QValidator {
 public:
  explicit EditControlValidator(EditControl* edit);
  State validate(QString& text, int& position) const override;

 private:
  EditControl* edit_;
};

class EditControl : public QLineEdit {
 public:
  EditControl(DWORD style, QWidget* parent);

  bool upperCase() const { return upperCase_; }
  bool scrollsSideways() const { return scrollsSideways_; }
  // Sets the whole text as the program gives it, kept even when wider than
  // the field, and shows it from its start.
  void setControlText(const QString& text);
  // Sets the text from bytes, kept exactly; shown as UTF-8 as well as it goes.
  void setControlBytes(const QByteArray& bytes);
  // The text as bytes: those set, while the text shown is still theirs; else
  // the text in UTF-8.
  QByteArray controlBytes() const;
  // EM_LIMITTEXT: the most bytes the text may take in UTF-8; 0 gives the
  // largest limit.
  void setTextLimit(int limit);
  int textLimit() const { return byteLimit_; }
  bool fitsTextLimit(const QString& text) const;
  // Whether `text`, as shown, fits into the visible width.
  bool fitsVisibleWidth(const QString& text) const;
  // The text before the edit being validated: what the field last showed.
  const QString& settledText() const { return settled_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AcceptFileDrag(QDragMoveEvent* event);
  bool upperCase_;
  bool scrollsSideways_;
  int byteLimit_;
  QString settled_;
  QByteArray setBytes_;
  QString shownForBytes_;
};
