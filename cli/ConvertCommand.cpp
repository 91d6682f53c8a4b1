// vesprel-convert: the line-end conversion for scripts and batch use. This
// file holds the --help text around the options (which come from
// OptionTable.h) and sends each form of the command to its own file: INPUT
// OUTPUT to TwoNameForm, -i and --check to BatchRunner.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FailureReport.h"
#include "OptionText.h"
#include "TwoNameForm.h"
#include "batch/BatchRunner.h"
#include "batch/GitFiles.h"
#include "batch/NameList.h"
#include "engine/LoopKernel.h"
#include "report/FailureWords.h"
#include "system/InterruptCleanup.h"
#include "system/StandardDescriptors.h"

namespace {

constexpr int kExitUsage = 64;  // EX_USAGE
constexpr int kExitNoSystem = 71;  // EX_OSERR: not even /dev/null to be had
constexpr int kExitCannotWrite = 1;  // --help or --version not written, as other tools exit then

// What --help says around the options, which come from the option table.
constexpr const char kDescription[] =
    "Rewrites the text file INPUT into OUTPUT with CR LF line ends: CR, LF and\n"
    "CR LF each end a line, and white space at the end of each line is removed.\n"
    "Text that starts with a UTF-16 or UTF-32 byte-order mark (FF FE, FE FF,\n"
    "FF FE 00 00, 00 00 FE FF) is converted in its 16- or 32-bit units, in its\n"
    "own byte order; any other text byte by byte.\n"
    "\"-\" as INPUT reads standard input; as OUTPUT, writes standard output (the\n"
    "line count then goes to standard error). OUTPUT is replaced safely: an\n"
    "existing file keeps its content on any failure. Names are taken exactly as\n"
    "given, letter case included: an OUTPUT that differs only in case from an\n"
    "existing file is a new file of exactly that name.\n";
constexpr const char kExitStatus[] =
    "Exit status:\n"
    "  INPUT OUTPUT   0 done; 1 input not opened, 2 output not created,\n"
    "                 3 read error, 4 write error\n"
    "  -i, --check    0 all done, or nothing would change; 1 some file would\n"
    "                 change (--check) or was changed (-i --exit-code); 2 some\n"
    "                 file failed, after all others were done (2 wins)\n"
    "  64             usage error\n";

int UsageError(const std::string& problem) {
  // On standard error; when that cannot be written, the exit status still says it.
  static_cast<void>(std::fprintf(stderr, "vesprel-convert: %s\nTry 'vesprel-convert --help' for more information.\n",
                                 problem.c_str()));
  return kExitUsage;
}

// Writes what --help or --version asked for; `status` when it is written, else
// kExitCannotWrite with the reason on standard error (a help text lost on a
// full disk is no success).
int PrintAsked(const std::string& text, int status) {
  if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
    PrintNote(stderr, "cannot write standard output: " + DescribeReason(Failure::FromErrno()));
    return kExitCannotWrite;
  }
  return status;
}

// Seconds turn into milliseconds without a cast: 5 becomes 5000 ms. The parser allows at most a
// day, 86400 seconds. An explicit 0 stays 0 and does not fall back to the default.
std::chrono::milliseconds LockLimit(const CommandLine& line) {
  if (!line.lock_timeout_seconds) return kDefaultLockLimit;
  return std::chrono::seconds(*line.lock_timeout_seconds);
}

// The same 2 that the help text gives for a failed file in a batch; here it reports a list of
// names that could not be read.
constexpr int kExitBatchTrouble = 2;

int RunBatchForm(const CommandLine& line) {
  std::vector<std::string> names = line.names;
  if (line.git) {
    Result<GitFileList> listed = ListGitFilesForCrLf();
    if (!listed) {
      PrintNote(stderr, "cannot run git: " + DescribeReason(listed.failure()));
      return kExitBatchTrouble;
    }
    if (listed->git_status != 0) {
      PrintNote(stderr, "git ls-files failed (exit status " + std::to_string(listed->git_status) + ")");
      return kExitBatchTrouble;
    }
    names = std::move(listed->names);
  }
  if (line.files0_from) {
    Result<std::vector<std::string>> listed = ReadNameList(*line.files0_from);
    if (!listed) {
      PrintFailureLine(stderr, listed.TakeFailure().At(Step::kOpen, *line.files0_from));
      return kExitBatchTrouble;
    }
    names = std::move(*listed);
  }
  BatchSettings settings;
  settings.job = {.check = line.mode == CommandLine::Mode::kCheck, .force = line.force,
                  .keep_date = line.keep_date, .follow_symlinks = line.follow_symlinks,
                  .locate = line.verbose, .lock_limit = LockLimit(line)};
  settings.quiet = line.quiet;
  settings.zero = line.zero;
  settings.exit_code = line.exit_code;
  settings.jobs = line.jobs;
  return RunBatch(names, settings);
}

}  // namespace

int main(int argc, char** argv) {
  // Before any file is opened: none is ever given a standard stream's number.
  if (!OpenClosedStandardDescriptors()) return kExitNoSystem;
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.line) return UsageError(parsed.problem);
  const CommandLine& line = *parsed.line;
  switch (line.mode) {
    case CommandLine::Mode::kHelp:
      return PrintAsked(HelpUsageLines() + kDescription + HelpOptionLines() + kExitStatus, 0);
    case CommandLine::Mode::kVersion:
      return PrintAsked("vesprel-convert " VESPREL_VERSION "\nloop: " +
                            std::string(LoopKernelName(ResolvedLoopKernel().kernel)) + "\n",
                        ResolvedLoopKernel().refused ? kExitUsage : 0);
    default:
      break;
  }
  // A loop forced by VESPREL_LOOP that cannot run here (said on standard
  // error) converts nothing rather than something else than was asked.
  if (ResolvedLoopKernel().refused) return kExitUsage;
  // An interrupt removes a temporary file that has a name and never cuts
  // an output's replacement in two.
  InstallInterruptCleanup();
  if (line.mode == CommandLine::Mode::kTwoNames) {
    return RunTwoNameForm(line.names[0].c_str(), line.names[1].c_str(), LockLimit(line));
  }
  return RunBatchForm(line);
}
