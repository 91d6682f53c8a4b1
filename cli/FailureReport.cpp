#include "FailureReport.h"

#include "QuotedName.h"
#include "engine/ConversionReports.h"

void PrintFailure(std::FILE* stream, ConversionStatus status, const Failure& failure) {
  // A failure is told on standard error; when that cannot be written either,
  // the exit status is all that is left to tell it.
  if (const char* report = FailureReportText(status)) static_cast<void>(std::fprintf(stream, "%s\n", report));
  PrintFailureLine(stream, failure);
}

void PrintFailureLine(std::FILE* stream, const Failure& failure) {
  PrintNote(stream, DescribeFailure(failure, QuotedName(failure.file)));
}

void PrintWaitingNote(const std::string& name) {
  PrintNote(stderr, "waiting for another program to release " + QuotedName(name) + "\u2026");
}

void PrintNote(std::FILE* stream, const std::string& text) {
  static_cast<void>(std::fprintf(stream, "vesprel-convert: %s\n", text.c_str()));  // as above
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
    default:
      return 0;
  }
}
