/*
 * Cuts the fed bytes into units, runs each through a small state machine and records the lines
 * that would change. A line ended by CR stays pending until the next unit, or Finish, shows
 * whether an LF pairs with it. Feed takes the pieces in text order; Finish comes last.
 */
#include "engine/LineChangeScan.h"

#include "engine/BlankScan.h"

namespace {

constexpr std::uint32_t kCr = '\r';
constexpr std::uint32_t kLf = '\n';

// A unit is a blank when a byte of its value would be one.
bool IsBlankUnit(std::uint32_t value) { return value < 0x80 && IsBlank(static_cast<char>(value)); }

std::uint32_t UnitValue(const unsigned char* bytes, UnitForm form) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < form.width; ++i) {
    // Takes the most significant byte first in either order: little-endian 0D 00 reads index 1,
    // then 0, giving 0x000D.
    const std::size_t at = form.big_endian ? i : form.width - 1 - i;
    value = value << 8 | bytes[at];
  }
  return value;
}

}  // namespace

void LineChangeScan::Feed(const char* data, std::size_t size) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(data);
  const std::size_t width = form_.width;
  std::size_t i = 0;
  while (!partial_.empty() && i < size) {
    partial_ += data[i++];
    if (partial_.size() == width) {
      Unit(UnitValue(reinterpret_cast<const unsigned char*>(partial_.data()), form_));
      partial_.clear();
    }
  }
  for (; i + width <= size; i += width) Unit(UnitValue(bytes + i, form_));
  // Fewer than `width` bytes are left here, and none while a unit begun earlier is still
  // incomplete.
  partial_.append(data + i, size - i);
}

void LineChangeScan::Finish() {
  if (after_cr_) {
    EndLine(cr_line_kinds_ | LineChange::kCrEnd);
    after_cr_ = false;
  }
  if (in_line_) EndLine((ends_in_blank_ ? LineChange::kTrailingBlanks : 0) | LineChange::kNoLineEnd);
  in_line_ = false;
}

void LineChangeScan::Unit(std::uint32_t value) {
  if (after_cr_) {
    after_cr_ = false;
    // CR LF is the line end the conversion writes: the line changes only by its blanks.
    if (value == kLf) return EndLine(cr_line_kinds_);
    // The CR stood alone. `value` then goes on below as the next line's first unit, so CR CR ends
    // two lines.
    EndLine(cr_line_kinds_ | LineChange::kCrEnd);
  }
  const unsigned blanks = ends_in_blank_ ? LineChange::kTrailingBlanks : 0;
  if (value == kCr) {
    after_cr_ = true;
    cr_line_kinds_ = blanks;
    in_line_ = false;
    ends_in_blank_ = false;
    return;
  }
  if (value == kLf) {
    in_line_ = false;
    ends_in_blank_ = false;
    return EndLine(blanks | LineChange::kLfEnd);
  }
  in_line_ = true;
  ends_in_blank_ = IsBlankUnit(value);
}

void LineChangeScan::EndLine(unsigned kinds) {
  if (kinds != 0) {
    if (kept_.size() < most_kept_) {
      kept_.push_back({line_, kinds});
    } else {
      ++more_;
    }
  }
  // Unchanged lines count too, which keeps the recorded numbers true to the text.
  ++line_;
}
