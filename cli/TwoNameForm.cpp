#include "TwoNameForm.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "FailureReport.h"
#include "report/FailureWords.h"
#include "SafeReplacement.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"
#include "system/FileId.h"

namespace {

bool IsStandardStream(const char* name) { return std::strcmp(name, "-") == 0; }

// Standard output that is the input file itself (`IN - >> IN`, `- - <F >F`):
// written while it is read, it would grow without end or eat its own text.
bool OutputIsInput(int input_fd) {
  struct stat input {}, output {};
  return ::fstat(input_fd, &input) == 0 && ::fstat(1, &output) == 0 && S_ISREG(output.st_mode) &&
         SameFile(input, output);
}

// The name a message gives a file: "-" stands for a standard stream.
std::string Shown(const char* name, const char* stream) { return IsStandardStream(name) ? stream : name; }

ConversionOutcome Convert(const char* input_name, const char* output_name, std::chrono::milliseconds lock_limit) {
  const ConversionNames names{Shown(input_name, "standard input"), Shown(output_name, "standard output")};
  UniqueFd input(0);
  if (!IsStandardStream(input_name)) {
    FdResult opened = OpenInputForConversion(input_name);
    if (!opened) return ConversionOutcome::Failed(opened.TakeFailure().At(Step::kOpen, names.input));
    input = std::move(*opened);
  }
  if (!IsStandardStream(output_name)) {
    const std::string waited_for = names.output;
    const ConversionOptions options{.lock_limit = lock_limit,
                                    .lock_wait_begins = [waited_for] { PrintWaitingNote(waited_for); },
                                    .names = names};
    const char* opened_as = IsStandardStream(input_name) ? nullptr : input_name;
    return ConvertIntoFileSafely(std::move(input), opened_as, output_name, options);
  }
  // Standard input stays open: it is the caller's.
  if (IsStandardStream(input_name)) static_cast<void>(input.Release());
  const int input_fd = IsStandardStream(input_name) ? 0 : input.get();
  if (OutputIsInput(input_fd)) {
    return ConversionOutcome::Failed(Failure::Because(Reason::kIsTheInput).At(Step::kCreate, names.output));
  }
  // Standard output stays in the page cache: reserved blocks make that cheaper.
  const ConversionOptions options{.output_hint = BackgroundWriter::FileHint::kReserveBlocks, .names = names};
  return ConvertStream(input_fd, 1, options);
}

// The report of a conversion done, flushed; the error of the first call
// that failed (a full disk may show only at the flush).
Status PrintLineCount(std::FILE* stream, std::int64_t line_count) {
  if (std::fprintf(stream, "%s\n", LinesProcessed(line_count).c_str()) < 0) return Failure::FromErrno();
  if (std::fflush(stream) != 0) return Failure::FromErrno();
  return {};
}

}  // namespace

int RunTwoNameForm(const char* input_name, const char* output_name, std::chrono::milliseconds lock_limit) {
  const ConversionOutcome converted = Convert(input_name, output_name, lock_limit);
  if (!converted.ok()) {
    PrintFailure(stderr, *converted.failure);
    return TellFailure(*converted.failure).exit_status;
  }
  std::FILE* stream = IsStandardStream(output_name) ? stderr : stdout;
  const Status told = PrintLineCount(stream, converted.line_count);
  if (told) return 0;
  // The conversion is done, but whoever reads standard output is not told:
  // a failure, said where it can be.
  if (stream == stdout) PrintNote(stderr, "cannot write standard output: " + DescribeReason(told.failure()));
  return ExitStatusFor(ConversionStatus::CannotWriteOutput);
}
