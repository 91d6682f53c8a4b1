/*
 * Turns a conversion's outcome into one 32-bit number and maps failing statuses to steps and back.
 * The failure's step is what decides: status() derives the status from it through StatusFor, and
 * Result derives the code from that status.
 */
#include "engine/ConversionResult.h"

#include <algorithm>
#include <limits>
#include <utility>

std::int32_t ConversionOutcome::Result() const {
  // Tested first: status() gives a stop the status of its step, so it would otherwise come out as
  // -1 to -4.
  if (stopped()) return kResultStopped;
  switch (status()) {
    case ConversionStatus::Converted:
      break;
    case ConversionStatus::CannotOpenInput:
      return -1;
    case ConversionStatus::CannotCreateOutput:
      return -2;
    case ConversionStatus::CannotReadInput:
      return -3;
    case ConversionStatus::CannotWriteOutput:
      return -4;
  }
  // Clamped in 64 bits before the cast: 3000000000 lines give 2147483647, not a negative number.
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(line_count, kMax));
}

Step StepOf(ConversionStatus status) {
  switch (status) {
    case ConversionStatus::CannotOpenInput:
      return Step::kOpen;
    case ConversionStatus::CannotCreateOutput:
      return Step::kCreate;
    case ConversionStatus::CannotReadInput:
      return Step::kRead;
    default:
      return Step::kWrite;
  }
}

ConversionStatus StatusFor(const Failure& failure) {
  switch (failure.step) {
    case Step::kOpen:
      return ConversionStatus::CannotOpenInput;
    case Step::kCreate:
      return ConversionStatus::CannotCreateOutput;
    case Step::kRead:
      return ConversionStatus::CannotReadInput;
    case Step::kWrite:
      break;
  }
  return ConversionStatus::CannotWriteOutput;
}

ConversionOutcome ConversionOutcome::Failed(Failure why, std::int64_t line_count) {
  return {line_count, std::move(why)};
}

ConversionOutcome ConversionOutcome::Failed(ConversionStatus status, Failure why, std::int64_t line_count) {
  // Replaces the step the caller's failure carried, so that status() later gives back the failing
  // `status`.
  why.step = StepOf(status);
  return Failed(std::move(why), line_count);
}
