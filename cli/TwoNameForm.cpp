#include "TwoNameForm.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "FailureReport.h"
#include "SafeReplacement.h"
#include "output/ConversionReports.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"

namespace {

bool IsStandardStream(const char* name) { return std::strcmp(name, "-") == 0; }

// Standard output that is the input file itself (`IN - >> IN`, `- - <F >F`):
// written while it is read, it would grow without end or eat its own text.
bool OutputIsInput(int input_fd) {
  struct stat input {}, output {};
  return ::fstat(input_fd, &input) == 0 && ::fstat(1, &output) == 0 && S_ISREG(output.st_mode) &&
         input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}

ReplacementOutcome Convert(const char* input_name, const char* output_name) {
  const bool from_stdin = IsStandardStream(input_name);
  const int input_fd = from_stdin ? 0 : OpenInputForConversion(input_name);
  if (input_fd < 0) return {{ConversionStatus::CannotOpenInput, 0}, errno, {}};
  if (!IsStandardStream(output_name)) return ConvertIntoFileSafely(input_fd, output_name);
  // Standard output stays in the page cache: reserved blocks make that cheaper.
  const UniqueFd owned(from_stdin ? -1 : input_fd);
  if (OutputIsInput(input_fd)) return {{ConversionStatus::CannotCreateOutput, 0}, kReasonIsTheInputFile, {}};
  const ConversionOptions options{.output_hint = BackgroundWriter::FileHint::kReserveBlocks};
  errno = 0;
  ReplacementOutcome result{ConvertStream(input_fd, 1, options), 0, {}};
  if (result.outcome.status != ConversionStatus::Converted) result.error = errno;
  return result;
}

// The name a failure is about: the input for -1 and -3, the output else.
std::string NameOfFailure(std::int32_t result, const char* input_name, const char* output_name) {
  const char* name = (result == -1 || result == -3) ? input_name : output_name;
  if (IsStandardStream(name)) return result == -1 || result == -3 ? "standard input" : "standard output";
  return name;
}

}  // namespace

int RunTwoNameForm(const char* input_name, const char* output_name) {
  const ReplacementOutcome converted = Convert(input_name, output_name);
  const std::int32_t result = converted.outcome.Result();
  if (FailureReportText(result) != nullptr) {
    PrintFailure(stderr, result, NameOfFailure(result, input_name, output_name), converted.error);
    if (!converted.kept_copy.empty()) {
      PrintNote(stderr, "the converted text is kept in " + converted.kept_copy);
    }
    return -result;
  }
  std::FILE* stream = IsStandardStream(output_name) ? stderr : stdout;
  std::fprintf(stream, kReportLinesProcessedFormat, static_cast<long>(converted.outcome.line_count));
  std::fputc('\n', stream);
  return std::fflush(stream) == 0 ? 0 : 4;
}
