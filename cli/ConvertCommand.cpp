// vesprel-convert INPUT OUTPUT: the line-end conversion for scripts and batch
// use. "-" names standard input or standard output.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "output/ConversionReports.h"
#include "system/FdIo.h"
#include "output/FileConversion.h"
#include "system/InterruptCleanup.h"
#include "stream/StreamConversion.h"

namespace {

constexpr int kExitUsage = 64;  // EX_USAGE

constexpr const char kUsage[] =
    "Usage: vesprel-convert INPUT OUTPUT\n"
    "Rewrites the text file INPUT into OUTPUT with CR LF line ends: CR, LF and\n"
    "CR LF each end a line, and white space at the end of each line is removed.\n"
    "Text that starts with a UTF-16 or UTF-32 byte-order mark (FF FE, FE FF,\n"
    "FF FE 00 00, 00 00 FE FF) is converted in its 16- or 32-bit units, in its\n"
    "own byte order; any other text byte by byte.\n"
    "\"-\" as INPUT reads standard input; as OUTPUT, writes standard output (the\n"
    "line count then goes to standard error).\n"
    "Exit status: 0 done, 1 input not opened, 2 output not created, 3 read error,\n"
    "4 write error, 64 usage error.\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

bool IsStandardStream(const char* name) { return std::strcmp(name, "-") == 0; }

// `kept_copy` receives the name of the converted copy kept when writing over
// the output in place failed part-way.
ConversionOutcome Convert(const char* input_name, const char* output_name, std::string& kept_copy) {
  const bool from_stdin = IsStandardStream(input_name);
  if (!IsStandardStream(output_name)) {
    return from_stdin ? ConvertIntoNamedFile(0, output_name, {}, &kept_copy)
                      : ConvertNamedFiles(input_name, output_name, {}, &kept_copy);
  }
  // Standard output stays in the page cache: reserved blocks make that cheaper.
  const ConversionOptions options{.output_hint = BackgroundWriter::FileHint::kReserveBlocks};
  if (from_stdin) return ConvertStream(0, 1, options);
  const UniqueFd input(OpenInputFile(input_name));
  if (!input) return {ConversionStatus::CannotOpenInput, 0};
  return ConvertStream(input.get(), 1, options);
}

int Report(const ConversionOutcome& outcome, bool count_to_stderr, const std::string& kept_copy) {
  const int result = outcome.Result();
  if (const char* failure = FailureReportText(result)) {
    std::fprintf(stderr, "%s\n", failure);
    if (!kept_copy.empty()) {
      std::fprintf(stderr, "vesprel-convert: the converted text is kept in %s\n", kept_copy.c_str());
    }
    return -result;
  }
  std::FILE* stream = count_to_stderr ? stderr : stdout;
  std::fprintf(stream, kReportLinesProcessedFormat, static_cast<long>(outcome.line_count));
  std::fputc('\n', stream);
  return std::fflush(stream) == 0 ? 0 : 4;
}

int UsageError(const char* problem) {
  std::fprintf(stderr, "vesprel-convert: %s\n%s", problem, kUsage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::puts("vesprel-convert " VESPREL_VERSION);
    return 0;
  }
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--") first = 2;  // names that begin with "-"
  if (first == 1) {
    for (int i = 1; i < argc; ++i) {
      if (argv[i][0] == '-' && argv[i][1] != '\0') return UsageError("unknown option");
    }
  }
  if (argc - first != 2) return UsageError("needs an input and an output name");
  const char* input_name = argv[first];
  const char* output_name = argv[first + 1];
  // An interrupt removes a temporary file that has a name and never cuts
  // the output's replacement in two.
  InstallInterruptCleanup();
  std::string kept_copy;
  const ConversionOutcome outcome = Convert(input_name, output_name, kept_copy);
  return Report(outcome, IsStandardStream(output_name), kept_copy);
}
