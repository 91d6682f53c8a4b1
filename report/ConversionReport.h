#pragma once
// How a conversion ended, in the words both front ends show: the window's box
// and vesprel-convert's two-name form derive the report line, the failure's
// line, the note of a kept copy and the exit status here, from the one
// Failure that ended the conversion.
//   Can NOT Open Input File
//   cannot open 'x.txt': No such file or directory
//   the converted text is kept in /d/.vesprel-0123456789ab

#include <cstdint>
#include <string>

#include "engine/ConversionResult.h"

struct FailureTelling {
  const char* report = nullptr;  // the report line of the failure's status ("Can NOT Open Input File")
  std::string line;              // the failure in words (DescribeFailure)
  std::string kept_copy;         // "the converted text is kept in PATH", or "" when no copy was kept
  int exit_status = 0;           // vesprel-convert INPUT OUTPUT's: 1 .. 4
};

// For a failure that is not a stop.
[[nodiscard]] FailureTelling TellFailure(const Failure& failure);

// vesprel-convert's exit status for a conversion that ended with `status`:
// 0, or 1 .. 4 for the four failures.
[[nodiscard]] int ExitStatusFor(ConversionStatus status);

// "Total Lines Processed = N".
[[nodiscard]] std::string LinesProcessed(std::int64_t line_count);
