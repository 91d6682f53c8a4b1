// The pieces of a one-line text that a screen reader steps through by
// character, word, sentence or line: they follow each other and cover the
// whole text, each from the start of one item to the start of the next, so
// every offset lies in exactly one piece. A word piece is the word and the
// blanks after it (blanks before the first word are a piece of their own); a
// sentence piece likewise; a one-line field is one line. The end of the text
// lies in no character piece, and in the last piece of every other kind, the
// one a reader at the end of the text steps back into.
#pragma once

#include <QAccessible>
#include <QString>

struct TextPiece {
  QString text;
  int start = -1;
  int end = -1;
  bool operator==(const TextPiece&) const = default;
};

// The piece at, before and after `offset` (0 to the text's length). Where
// there is none, an empty piece at the text's start (before) or end (at,
// after); an offset outside the text gives an empty piece at -1.
TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
