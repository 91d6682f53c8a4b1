/*
 * Turns a conversion's status into the number reported and into the step its failure names; both
 * mappings must be extended together when a status is added.
 */
#include "engine/ConversionResult.h"

#include <algorithm>
#include <limits>
#include <utility>

std::int32_t ConversionOutcome::Result() const {
  switch (status) {
    case ConversionStatus::Converted:
      // Only this case leaves the switch; a status without a case would be reported as a line
      // count.
      break;
    case ConversionStatus::CannotOpenInput:
      return -1;
    case ConversionStatus::CannotCreateOutput:
      return -2;
    case ConversionStatus::CannotReadInput:
      return -3;
    case ConversionStatus::CannotWriteOutput:
      return -4;
    case ConversionStatus::Stopped:
      return kResultStopped;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Clamped before the cast: 3,000,000,000 lines give 2,147,483,647.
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
    // Stopped lands here too, beside CannotWriteOutput.
    default:
      return Step::kWrite;
  }
}

ConversionOutcome ConversionOutcome::Failed(ConversionStatus status, Failure why, std::int64_t line_count) {
  // Replaces any step the caller set; the reason survives unless the status is Stopped.
  why.step = StepOf(status);
  if (status == ConversionStatus::Stopped) why.reason = Reason::kStopped;
  return {status, line_count, std::move(why)};
}
