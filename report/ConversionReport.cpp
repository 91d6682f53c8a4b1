#include "report/ConversionReport.h"

#include <cstdio>

#include "report/FailureWords.h"
#include "report/QuotedName.h"
#include "report/ReportTexts.h"

FailureTelling TellFailure(const Failure& failure) {
  const ConversionStatus status = StatusFor(failure);
  FailureTelling telling;
  telling.report = FailureReportText(status);
  telling.line = DescribeFailure(failure);
  if (!failure.kept_copy.empty()) telling.kept_copy = "the converted text is kept in " + ShownName(failure.kept_copy);
  telling.exit_status = ExitStatusFor(status);
  return telling;
}

int ExitStatusFor(ConversionStatus status) {
  switch (status) {
    case ConversionStatus::CannotOpenInput:
      return 1;
    case ConversionStatus::CannotCreateOutput:
      return 2;
    case ConversionStatus::CannotReadInput:
      return 3;
    case ConversionStatus::CannotWriteOutput:
      return 4;
    case ConversionStatus::Converted:
      break;
  }
  return 0;
}

std::string LinesProcessed(std::int64_t line_count) {
  char line[80];
  std::snprintf(line, sizeof line, kReportLinesProcessedFormat, static_cast<long>(line_count));
  return line;
}
