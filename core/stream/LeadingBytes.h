#pragma once
// The first bytes of an input, read before the conversion starts, until they
// tell whether the text is stored in bytes or in 16- or 32-bit units (see
// engine/ByteOrderMark.h). At most four bytes are held back, and only while
// they could still be a mark: a pipe that has given FF and waits is waited
// for, one that has given "ab" is not.

#include <cstddef>
#include <string_view>

#include "engine/ByteOrderMark.h"
#include "engine/ConversionResult.h"
#include "stream/ConversionProgress.h"

struct LeadingBytes {
  char bytes[kLongestMark] = {};
  std::size_t size = 0;
  bool ended = false;  // the input ended within them: nothing more to read
  UnitForm form;

  std::string_view View() const { return {bytes, size}; }
};

// Reads from `fd` until the form is known. Fails with the read's failure, or
// with Reason::kStopped when `progress` (if given) asks to stop while a pipe
// keeps us waiting.
Status ReadLeadingBytes(int fd, ConversionProgress* progress, LeadingBytes& leading);
