#include "windows/text_pieces.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

std::optional<QTextBoundaryFinder::BoundaryType> FinderType(QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary:
      return QTextBoundaryFinder::Grapheme;
    case QAccessible::WordBoundary:
      return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
      return QTextBoundaryFinder::Sentence;
    default:  // a line, a paragraph or no boundary: the whole of a one-line text
      return std::nullopt;
  }
}

// Where each piece starts, in order; none for an empty text. Every step of
// the finder moves forward, and the walk stops at the text's end, so it ends.
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
  std::vector<int> starts;
  if (text.isEmpty()) return starts;
  starts.push_back(0);
  const std::optional<QTextBoundaryFinder::BoundaryType> type = FinderType(boundary);
  if (!type) return starts;
  QTextBoundaryFinder finder(*type, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) starts.push_back(static_cast<int>(at));
  }
  return starts;
}

TextPiece Piece(const QString& text, const std::vector<int>& starts, std::size_t index) {
  const int start = starts[index];
  const int end = index + 1 < starts.size() ? starts[index + 1] : static_cast<int>(text.size());
  return {text.mid(start, end - start), start, end};
}

TextPiece EmptyAt(int offset) { return {QString(), offset, offset}; }

bool WithinText(const QString& text, int offset) { return offset >= 0 && offset <= text.size(); }

// The number of the piece that holds `offset`; at the end of the text, the
// number past the last for characters, the last one's for the other kinds.
std::size_t PieceIndex(const QString& text, const std::vector<int>& starts, int offset,
                       QAccessible::TextBoundaryType boundary) {
  if (offset == text.size() && (boundary == QAccessible::CharBoundary || starts.empty())) return starts.size();
  const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
  return static_cast<std::size_t>(after - starts.begin()) - 1;
}

}  // namespace

TextPiece PieceAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  if (!WithinText(text, offset)) return EmptyAt(-1);
  const std::vector<int> starts = PieceStarts(text, boundary);
  const std::size_t index = PieceIndex(text, starts, offset, boundary);
  return index < starts.size() ? Piece(text, starts, index) : EmptyAt(static_cast<int>(text.size()));
}

TextPiece PieceBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  if (!WithinText(text, offset)) return EmptyAt(-1);
  const std::vector<int> starts = PieceStarts(text, boundary);
  const std::size_t index = PieceIndex(text, starts, offset, boundary);
  return index > 0 ? Piece(text, starts, index - 1) : EmptyAt(0);
}

TextPiece PieceAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  if (!WithinText(text, offset)) return EmptyAt(-1);
  const std::vector<int> starts = PieceStarts(text, boundary);
  const std::size_t index = PieceIndex(text, starts, offset, boundary);
  return index + 1 < starts.size() ? Piece(text, starts, index + 1) : EmptyAt(static_cast<int>(text.size()));
}
