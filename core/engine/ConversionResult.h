#pragma once
// The outcome of one conversion and the 32-bit result code the program reports.

#include <cstdint>

#include "system/Failure.h"

enum class ConversionStatus {
  Converted,           // every line was written; the count is valid
  CannotOpenInput,     // -1: the input is missing, unreadable or a directory
  CannotCreateOutput,  // -2: the output cannot be created or opened for writing
  CannotReadInput,     // -3: reading the input failed part-way
  CannotWriteOutput,   // -4: writing, flushing or closing the output failed
  Stopped,             // -5: the user stopped it (only a watched conversion can be stopped)
};

// The step a failing status stands for: what could not be done to which file.
Step StepOf(ConversionStatus status);

// The result of a conversion that the user stopped: nothing to report.
inline constexpr std::int32_t kResultStopped = -5;

struct ConversionOutcome {
  ConversionStatus status = ConversionStatus::Converted;
  std::int64_t line_count = 0;  // lines written, also on failure (what was reached)
  // Any status but Converted: why, and about which file (the file is named by
  // whoever knows the name: the conversion of named files, or the caller).
  Failure failure;

  // A conversion that failed with `why` at the step `status` stands for.
  static ConversionOutcome Failed(ConversionStatus status, Failure why, std::int64_t line_count = 0);

  // -1 .. -4 for a failure, -5 when stopped, else the line count. A count beyond the 32-bit
  // range is reported as INT32_MAX rather than wrapping into a failure code.
  [[nodiscard]] std::int32_t Result() const;
};
