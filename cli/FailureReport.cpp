#include "FailureReport.h"

#include "report/QuotedName.h"

void PrintFailure(std::FILE* stream, const Failure& failure) {
  if (const char* report = TellFailure(failure).report) std::fprintf(stream, "%s\n", report);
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
  std::fprintf(stream, "vesprel-convert: %s\n", text.c_str());
}
