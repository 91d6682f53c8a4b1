// The edit field's answers to a screen reader's text queries: by character,
// word, sentence and line, at, before and after every offset, the end of the
// text included, where the toolkit's own line edit never returns.
#include "windows/edit_accessibility.h"
#include "windows/edit_control.h"
#include "windows/text_pieces.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const TextPiece& piece, std::ostream* out) {
  *out << '"' << piece.text.toStdString() << "\" " << piece.start << '-' << piece.end;
}

namespace {

const std::vector<QAccessible::TextBoundaryType> kBoundaries{QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                             QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                                             QAccessible::ParagraphBoundary, QAccessible::NoBoundary};

const QStringList kTexts{QString(), QStringLiteral("notes"), QStringLiteral("  two  words, then. More  "),
                         QStringLiteral("/home/user/caf\u00e9 notes/") + QString(200, u'x') +
                             QStringLiteral("-dos.txt \U0001F600 e\u0301")};

struct Case {
  QString text;
  int offset;
  QAccessible::TextBoundaryType boundary;
  TextPiece before, at, after;
};

TEST(TextPiecesTest, PiecesAroundAnOffset) {
  const QString words = QStringLiteral("  ab cd. Ef");
  const std::vector<Case> cases{
      {words, 0, QAccessible::WordBoundary, {"", 0, 0}, {"  ", 0, 2}, {"ab ", 2, 5}},
      {words, 3, QAccessible::WordBoundary, {"  ", 0, 2}, {"ab ", 2, 5}, {"cd. ", 5, 9}},
      // At the end: the last word, which a reader stepping back reads.
      {words, 11, QAccessible::WordBoundary, {"cd. ", 5, 9}, {"Ef", 9, 11}, {"", 11, 11}},
      {words, 11, QAccessible::CharBoundary, {"f", 10, 11}, {"", 11, 11}, {"", 11, 11}},
      {words, 4, QAccessible::CharBoundary, {"b", 3, 4}, {" ", 4, 5}, {"c", 5, 6}},
      {words, 11, QAccessible::SentenceBoundary, {"  ab cd. ", 0, 9}, {"Ef", 9, 11}, {"", 11, 11}},
      {words, 11, QAccessible::LineBoundary, {"", 0, 0}, {words, 0, 11}, {"", 11, 11}},
      {words, 12, QAccessible::WordBoundary, {"", -1, -1}, {"", -1, -1}, {"", -1, -1}},
      {QString(), 0, QAccessible::WordBoundary, {"", 0, 0}, {"", 0, 0}, {"", 0, 0}},
      // A character made of two code units, or of a letter and its accent, is one.
      {QStringLiteral("a\U0001F600e\u0301"), 1, QAccessible::CharBoundary, {"a", 0, 1},
       {QStringLiteral("\U0001F600"), 1, 3}, {QStringLiteral("e\u0301"), 3, 5}},
  };
  for (const Case& c : cases) {
    const std::string label = c.text.toStdString() + " @" + std::to_string(c.offset) + " by " + std::to_string(c.boundary);
    EXPECT_EQ(PieceBefore(c.text, c.offset, c.boundary), c.before) << label;
    EXPECT_EQ(PieceAt(c.text, c.offset, c.boundary), c.at) << label;
    EXPECT_EQ(PieceAfter(c.text, c.offset, c.boundary), c.after) << label;
  }
}

// At every offset the pieces follow each other: the one before ends where
// the one at the offset starts, the one after starts where it ends, and the
// piece at an offset inside the text holds it.
TEST(TextPiecesTest, EveryOffsetOfEveryTextIsAnsweredInOrder) {
  for (const QString& text : kTexts) {
    const int length = static_cast<int>(text.size());
    for (QAccessible::TextBoundaryType boundary : kBoundaries) {
      for (int offset = 0; offset <= length; ++offset) {
        const TextPiece before = PieceBefore(text, offset, boundary);
        const TextPiece at = PieceAt(text, offset, boundary);
        const TextPiece after = PieceAfter(text, offset, boundary);
        const std::string label = text.toStdString() + " @" + std::to_string(offset) + " by " + std::to_string(boundary);
        EXPECT_EQ(before.end, at.start) << label;
        EXPECT_EQ(after.start, at.end) << label;
        for (const TextPiece& piece : {before, at, after}) EXPECT_EQ(text.mid(piece.start, piece.end - piece.start), piece.text) << label;
        if (offset < length) {
          EXPECT_LE(at.start, offset) << label;
          EXPECT_GT(at.end, offset) << label;
        }
      }
    }
  }
}

// The field itself answers, through the toolkit's accessibility interfaces,
// as a screen reader's queries reach it.
TEST(EditFieldAccessibleTest, TheFieldAnswersTextQueriesAtItsEnd) {
  EditControl field(WS_BORDER | ES_AUTOHSCROLL, nullptr);
  field.setControlText(QStringLiteral("my notes.txt"));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::EditableText);
  EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("my notes.txt"));
  QAccessibleTextInterface* text = face->textInterface();
  ASSERT_NE(text, nullptr);
  int start = 0, end = 0;
  EXPECT_EQ(text->textAtOffset(12, QAccessible::WordBoundary, &start, &end), QStringLiteral("txt"));
  EXPECT_EQ(start, 9);
  EXPECT_EQ(end, 12);
  EXPECT_EQ(text->textAtOffset(-1, QAccessible::CharBoundary, &start, &end), QString());
  EXPECT_EQ(text->textBeforeOffset(-1, QAccessible::CharBoundary, &start, &end), QStringLiteral("t"));
  field.setCursorPosition(3);
  EXPECT_EQ(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end), QStringLiteral("notes."));
}

// An edit made through the interface passes the field's limit as a paste does.
TEST(EditFieldAccessibleTest, EditsKeepTheFieldsLimit) {
  EditControl field(WS_BORDER | ES_AUTOHSCROLL, nullptr);
  field.setTextLimit(8);
  field.setControlText(QStringLiteral("ab"));
  QAccessibleEditableTextInterface* edit = QAccessible::queryAccessibleInterface(&field)->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  edit->insertText(1, QStringLiteral("xyz"));
  EXPECT_EQ(field.text(), QStringLiteral("axyzb"));
  edit->replaceText(0, 5, QStringLiteral("much too long"));
  EXPECT_EQ(field.text(), QStringLiteral("axyzb")) << "refused whole";
  edit->deleteText(1, 4);
  EXPECT_EQ(field.text(), QStringLiteral("ab"));
}

}  // namespace
