#pragma once
// Where the conversion would change a text, line by line: which lines lose
// blanks at their end, and which end in LF alone, CR alone or no line end at
// all (the last). The lines are those the conversion sees: CR, LF and CR LF
// each end one, counted from 1, in bytes or in the 16- or 32-bit units of
// the text's form (ByteOrderMark.h). A text with no changed line is in form.
// Keeps the first few changed lines and counts the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ByteOrderMark.h"

struct LineChange {
  // The ways a line changes, as bits.
  static constexpr unsigned kTrailingBlanks = 1;
  static constexpr unsigned kLfEnd = 2;      // LF without CR before it
  static constexpr unsigned kCrEnd = 4;      // CR without LF after it
  static constexpr unsigned kNoLineEnd = 8;  // the last line has none
  std::uint64_t line = 0;  // from 1
  unsigned kinds = 0;      // the bits above that apply
};

class LineChangeScan {
 public:
  LineChangeScan(UnitForm form, std::size_t most_kept) : form_(form), most_kept_(most_kept) {}

  // The next bytes of the text; a unit may be split between two calls.
  void Feed(const char* data, std::size_t size);
  // The text has ended.
  void Finish();

  const std::vector<LineChange>& kept() const { return kept_; }
  // Changed lines beyond the ones kept.
  std::uint64_t more() const { return more_; }

 private:
  void Unit(std::uint32_t value);
  void EndLine(unsigned kinds);

  const UnitForm form_;
  const std::size_t most_kept_;
  std::string partial_;  // the first bytes of a unit split between calls
  std::uint64_t line_ = 1;
  bool in_line_ = false;      // the current line has a unit that is not its end
  bool ends_in_blank_ = false;
  bool after_cr_ = false;     // the line ended in CR: an LF may still pair with it
  unsigned cr_line_kinds_ = 0;
  std::vector<LineChange> kept_;
  std::uint64_t more_ = 0;
};
