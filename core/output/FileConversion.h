#pragma once
// The conversion of named files: what the program's ProcessFile and the
// vesprel-convert command call.

#include <cstdint>
#include <string>

#include "engine/ConversionResult.h"
#include "stream/StreamConversion.h"

// Converts the file `input_name` into the file `output_name`: -1 when the
// input cannot be opened (a directory included; the output is then not
// touched), -2 when the output cannot be created or opened for writing, -3 when reading
// fails part-way, -4 when writing fails, else the number of lines. On any
// failure an existing output file keeps its content (but for an I/O error
// part-way through writing over it in place, when the converted copy is
// kept). The two names may name the same file.
std::int32_t ConvertFile(const char* input_name, const char* output_name);

// The same, with the line count in full and the failure as a status.
ConversionOutcome ConvertNamedFiles(const char* input_name, const char* output_name,
                                    const ConversionOptions& options = {},
                                    std::string* kept_copy = nullptr);

// Opens a file to convert: a descriptor, or -1 when it is missing, unreadable
// or a directory (which Linux lets open, but which has no bytes to convert).
// With `progress`, waiting for a FIFO's writer ends on a stop (-1, ECANCELED).
int OpenInputFile(const char* name, const ConversionProgress* progress = nullptr);

// Converts what `input_fd` holds into the file `output_name`, safely as
// ConvertFile does. Takes over `input_fd` and closes it before the output
// replaces the target. When writing over the target in place failed
// part-way, `kept_copy` (if given) receives the name of the converted copy
// that was kept.
ConversionOutcome ConvertIntoNamedFile(int input_fd, const char* output_name,
                                       const ConversionOptions& options = {},
                                       std::string* kept_copy = nullptr);
