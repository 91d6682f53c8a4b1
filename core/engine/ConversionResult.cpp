#include "engine/ConversionResult.h"

#include <algorithm>
#include <limits>

std::int32_t ConversionOutcome::Result() const {
  switch (status) {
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
    case ConversionStatus::Stopped:
      return kResultStopped;
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::min(line_count, kMax));
}
