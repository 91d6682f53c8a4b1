#pragma once
// The texts that tell the user how a conversion ended, shared by the
// graphical OK command and the vesprel-convert command.

#include <cstdint>

inline constexpr const char kReportCannotOpenInput[] = "Can NOT Open Input File";
inline constexpr const char kReportCannotCreateOutput[] = "Can NOT Create Output File";
inline constexpr const char kReportCannotReadInput[] = "Can NOT Read Input File";
inline constexpr const char kReportCannotWriteOutput[] = "Can NOT Write Output File";
// printf format, filled in with the line count as a long.
inline constexpr const char kReportLinesProcessedFormat[] = "Total Lines Processed = %ld";

// The failure text for a result of -1 .. -4; nullptr for a line count.
constexpr const char* FailureReportText(std::int32_t result) {
  switch (result) {
    case -1:
      return kReportCannotOpenInput;
    case -2:
      return kReportCannotCreateOutput;
    case -3:
      return kReportCannotReadInput;
    case -4:
      return kReportCannotWriteOutput;
    default:
      return nullptr;
  }
}
