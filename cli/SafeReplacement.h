#pragma once
// The one place where vesprel-convert calls the core's safe replacement of a
// named output, for both of its forms: whatever the core's entry point looks
// like, the rest of the command sees this.

#include <string>

#include "engine/ConversionResult.h"

struct ReplacementOutcome {
  ConversionOutcome outcome;
  int error = 0;          // the system's reason for a failure, when known; else 0
  std::string kept_copy;  // the converted copy kept when writing over the output failed part-way
};

// Opens `input_name` as the core opens an input (blocking: a FIFO waits for
// its writer), for the two-name form. -1 with errno set (EISDIR for a directory).
[[nodiscard]] int OpenInputForConversion(const char* input_name);

// Converts what `input_fd` holds, from where it stands, into the file
// `output_name` through the safe replacement. Takes `input_fd` over and
// closes it before the output takes the target's place.
[[nodiscard]] ReplacementOutcome ConvertIntoFileSafely(int input_fd, const char* output_name);
