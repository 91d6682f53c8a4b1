#pragma once
// The one place where vesprel-convert calls the core's safe replacement of a
// named output, for both of its forms: whatever the core's entry point looks
// like, the rest of the command sees this.

#include <string>

#include "engine/ConversionResult.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"

// Opens `input_name` as the core opens an input (blocking: a FIFO waits for
// its writer), for the two-name form.
FdResult OpenInputForConversion(const char* input_name);

// Converts what `input` holds, from where it stands, into the file
// `output_name` through the safe replacement, and closes `input` before the
// output takes the target's place. A failure reading the input names
// options.names.input; `opened_as` is the name `input` was opened by
// (nullptr for standard input): the same name as the output's makes the
// output the input. A failure names its file, and the copy kept, if any.
[[nodiscard]] ConversionOutcome ConvertIntoFileSafely(UniqueFd input, const char* opened_as, const char* output_name,
                                                      const ConversionOptions& options);
