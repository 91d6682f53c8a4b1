#pragma once
// The report lines that tell the user how a conversion ended, keyed by its
// status: the window's box and vesprel-convert's two-name form show the same.

#include <cstdint>

#include "engine/ConversionResult.h"

inline constexpr const char kReportCannotOpenInput[] = "Can NOT Open Input File";
inline constexpr const char kReportCannotCreateOutput[] = "Can NOT Create Output File";
inline constexpr const char kReportCannotReadInput[] = "Can NOT Read Input File";
inline constexpr const char kReportCannotWriteOutput[] = "Can NOT Write Output File";
// printf format, filled in with the line count as a long.
inline constexpr const char kReportLinesProcessedFormat[] = "Total Lines Processed = %ld";

// The failure text for a status; nullptr for Converted.
constexpr const char* FailureReportText(ConversionStatus status) {
  switch (status) {
    case ConversionStatus::CannotOpenInput:
      return kReportCannotOpenInput;
    case ConversionStatus::CannotCreateOutput:
      return kReportCannotCreateOutput;
    case ConversionStatus::CannotReadInput:
      return kReportCannotReadInput;
    case ConversionStatus::CannotWriteOutput:
      return kReportCannotWriteOutput;
    default:
      return nullptr;
  }
}

// The same for a result number as ConversionOutcome::Result() gives it
// (-1 .. -4); nullptr for a line count or a stop (kResultStopped).
constexpr const char* FailureReportText(std::int32_t result) {
  switch (result) {
    case -1:
      return FailureReportText(ConversionStatus::CannotOpenInput);
    case -2:
      return FailureReportText(ConversionStatus::CannotCreateOutput);
    case -3:
      return FailureReportText(ConversionStatus::CannotReadInput);
    case -4:
      return FailureReportText(ConversionStatus::CannotWriteOutput);
    default:
      return nullptr;
  }
}
