// The EDIT control: a one-line field. ES_UPPERCASE turns letters into capitals,
// typed and set alike; without ES_AUTOHSCROLL the field never scrolls sideways,
// so typing stops when the text fills the visible width.
#pragma once

#include "windows/windows.h"

#include <QLineEdit>
#include <QValidator>

class EditControl;

// Upper-cases and refuses text wider than the field where the style says so.
// Typing, pasting and insert() all pass through it.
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
  // Sets the whole text as the program gives it: upper-cased when the style
  // says so, kept even when wider than the field.
  void setControlText(const QString& text);
  // EM_LIMITTEXT: the most bytes the text may take in UTF-8; 0 gives the
  // largest limit.
  void setTextLimit(int limit);
  bool fitsTextLimit(const QString& text) const;
  // Whether `text` fits into the visible width.
  bool fitsVisibleWidth(const QString& text) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool upperCase_;
  bool scrollsSideways_;
  int byteLimit_;
};
