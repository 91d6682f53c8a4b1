#pragma once
// Would the conversion change this text? Text in bytes is already what the
// byte-wise conversion makes of it exactly when every CR is followed by LF
// and every LF follows a CR, no blank (BlankScan.h) stands before a CR, and
// the text is empty or ends in its line end. Every other byte, NUL included,
// is content that the conversion leaves as it is. Decided 64 bytes at a time
// from three bit masks, at about the speed of reading the file
// (docs/performance.md, "--check").

#include <cstddef>

class ByteFormScan {
 public:
  // The next bytes of the text; false as soon as they show it is not in form.
  [[nodiscard]] bool Feed(const char* data, std::size_t size);
  // The text has ended: true when all of it was in form.
  [[nodiscard]] bool Finish() const { return !cr_before_ && (empty_ || last_was_lf_); }

 private:
  bool FeedByte(char c);

  bool cr_before_ = false;     // the last byte fed was CR: an LF must follow
  bool blank_before_ = false;  // the last byte fed was a blank: no CR may follow
  bool last_was_lf_ = false;
  bool empty_ = true;
};

// True when the `size` bytes at `bytes`, the start of a text, begin with the
// byte-order mark of text in 16- or 32-bit units: such text is full of NUL
// bytes, its line ends are not bytes, and the byte-wise scan does not apply.
[[nodiscard]] bool StartsWithUnitMark(const char* bytes, std::size_t size);
