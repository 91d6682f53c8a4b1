/*
 * Sorts the arguments in one pass from argv[1] on into file names and an answer. The first of
 * --help and --version is kept, and the pass goes on after it, so a later unknown option still
 * counts.
 */
#include "ProgramArguments.h"

#include "report/QuotedName.h"

#include <string_view>

namespace {

// A lone "-" is a name (a file called so): the window has no standard input.
bool LooksLikeOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

ProgramArguments ParseProgramArguments(int argc, const char* const* argv) {
  ProgramArguments parsed;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnded || !LooksLikeOption(argument)) {
      parsed.files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" && parsed.answer == ProgramArguments::Answer::kNone) {
      parsed.answer = ProgramArguments::Answer::kHelp;
    } else if (argument == "--version" && parsed.answer == ProgramArguments::Answer::kNone) {
      parsed.answer = ProgramArguments::Answer::kVersion;
    } else if (argument != "--help" && argument != "--version") {
      // Overrides an answer already found and ends the pass: "--help -x" gives kUsageError, not
      // kHelp.
      parsed.answer = ProgramArguments::Answer::kUsageError;
      parsed.problem = "unknown option " + QuotedName(argument);
      return parsed;
    }
  }
  return parsed;
}
