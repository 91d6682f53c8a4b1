#include "FailureReport.h"

#include "report/QuotedName.h"

void PrintFailure(std::FILE* stream, const Failure& failure) {
  // A failure is told on standard error; when that cannot be written either,
  // the exit status is all that is left to tell it.
  if (const char* report = TellFailure(failure).report) static_cast<void>(std::fprintf(stream, "%s\n", report));
  PrintFailureLine(stream, failure);
}

void PrintFailureLine(std::FILE* stream, const Failure& failure) {
  const FailureTelling telling = TellFailure(failure);
  PrintNote(stream, telling.line);
  if (!telling.kept_copy.empty()) PrintNote(stream, telling.kept_copy);
}

void PrintWaitingNote(const std::string& name) {
  PrintNote(stderr, "waiting for another program to release " + QuotedName(name) + "\u2026");
}

void PrintNote(std::FILE* stream, const std::string& text) {
  static_cast<void>(std::fprintf(stream, "vesprel-convert: %s\n", text.c_str()));  // as above
}
