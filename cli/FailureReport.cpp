#include "FailureReport.h"

#include <cstring>

#include "QuotedName.h"
#include "output/ConversionReports.h"

namespace {

const char* VerbFor(std::int32_t result) {
  switch (result) {
    case -1:
      return "open";
    case -2:
      return "create";
    case -3:
      return "read";
    default:
      return "write";
  }
}

}  // namespace

void PrintFailure(std::FILE* stream, std::int32_t result, const std::string& name, int error) {
  if (const char* report = FailureReportText(result)) std::fprintf(stream, "%s\n", report);
  PrintFailureLine(stream, result, name, error);
}

void PrintFailureLine(std::FILE* stream, std::int32_t result, const std::string& name, int error) {
  std::fprintf(stream, "vesprel-convert: cannot %s %s", VerbFor(result), QuotedName(name).c_str());
  if (error > 0) std::fprintf(stream, ": %s", std::strerror(error));
  if (error == kReasonIsTheInputFile) std::fprintf(stream, ": it is the input file");
  std::fputc('\n', stream);
}

void PrintNote(std::FILE* stream, const std::string& text) {
  std::fprintf(stream, "vesprel-convert: %s\n", text.c_str());
}
