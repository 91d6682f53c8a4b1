#pragma once
// The outcome of one conversion: the lines it wrote, or the one Failure that
// ended it, which names the step, the file and its role, the system's error
// and any kept copy. What the user is told and the 32-bit result code the
// window reports are derived from it, never kept beside it.

#include <cstdint>
#include <optional>

#include "system/Failure.h"

// How a block went, as the converter tells it, and which of the four
// failures an ended conversion is, as the report and the result code tell
// it (derived from the failure's step: StatusFor).
enum class ConversionStatus {
  Converted,           // every line was written; the count is valid
  CannotOpenInput,     // -1: the input is missing, unreadable or a directory
  CannotCreateOutput,  // -2: the output cannot be created or opened for writing
  CannotReadInput,     // -3: reading the input failed part-way
  CannotWriteOutput,   // -4: writing, flushing or closing the output failed
};

// The step a failing status stands for: what could not be done to which file.
Step StepOf(ConversionStatus status);
// The status a failure stands for, by its step.
ConversionStatus StatusFor(const Failure& failure);

// The result of a conversion that the user stopped (Reason::kStopped):
// nothing to report.
inline constexpr std::int32_t kResultStopped = -5;

struct ConversionOutcome {
  std::int64_t line_count = 0;    // lines written; on a failure, those reached
  std::optional<Failure> failure;  // what ended it; none when every line was written

  static ConversionOutcome Converted(std::int64_t line_count) { return {line_count, std::nullopt}; }
  // A conversion that failed with `why`, whose step says which failure it is.
  static ConversionOutcome Failed(Failure why, std::int64_t line_count = 0);
  // The same at the step `status` stands for.
  static ConversionOutcome Failed(ConversionStatus status, Failure why, std::int64_t line_count = 0);

  bool ok() const { return !failure.has_value(); }
  bool stopped() const { return failure && failure->stopped(); }
  // Converted, or the failure's (a stop's too: test stopped() first).
  ConversionStatus status() const { return failure ? StatusFor(*failure) : ConversionStatus::Converted; }

  // -1 .. -4 for a failure, kResultStopped when stopped, else the line count. A count beyond the 32-bit
  // range is reported as INT32_MAX rather than wrapping into a failure code.
  [[nodiscard]] std::int32_t Result() const;
};
