// vesprel-convert: the line-end conversion for scripts and batch use. This
// file holds the --help text and sends each form of the command to its own
// file: INPUT OUTPUT to TwoNameForm, -i and --check to BatchRunner.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FailureReport.h"
#include "report/FailureWords.h"
#include "TwoNameForm.h"
#include "batch/BatchRunner.h"
#include "batch/GitFiles.h"
#include "batch/NameList.h"
#include "engine/LoopKernel.h"
#include "system/InterruptCleanup.h"
#include "system/StandardDescriptors.h"

namespace {

constexpr int kExitUsage = 64;  // EX_USAGE
constexpr int kExitNoSystem = 71;  // EX_OSERR: not even /dev/null to be had

constexpr const char kUsage[] =
    "Usage: vesprel-convert [--] INPUT OUTPUT\n"
    "       vesprel-convert -i|--check [-kqvz] [--force] [--exit-code] [-j N] [--] FILE...\n"
    "       vesprel-convert -i|--check [-kqvz] [--force] [--exit-code] [-j N] --files0-from=F\n"
    "       vesprel-convert -i|--check [-kqvz] [--force] [--exit-code] [-j N] --git\n"
    "Rewrites the text file INPUT into OUTPUT with CR LF line ends: CR, LF and\n"
    "CR LF each end a line, and white space at the end of each line is removed.\n"
    "Text that starts with a UTF-16 or UTF-32 byte-order mark (FF FE, FE FF,\n"
    "FF FE 00 00, 00 00 FE FF) is converted in its 16- or 32-bit units, in its\n"
    "own byte order; any other text byte by byte.\n"
    "\"-\" as INPUT reads standard input; as OUTPUT, writes standard output (the\n"
    "line count then goes to standard error). OUTPUT is replaced safely: an\n"
    "existing file keeps its content on any failure. Names are taken exactly as\n"
    "given, letter case included: an OUTPUT that differs only in case from an\n"
    "existing file is a new file of exactly that name.\n"
    "  -i, --in-place    convert each FILE into itself, safely as above; a file\n"
    "                    that would not change is not written at all; a file\n"
    "                    that several names lead to is converted once\n"
    "      --check       write nothing: print the name of each FILE that would\n"
    "                    change\n"
    "      --force       also convert or check files that look binary (a NUL\n"
    "                    byte in the first 32 KiB, no 16/32-bit byte-order mark),\n"
    "                    which are skipped otherwise\n"
    "  -k, --keep-date   a converted file keeps its modification time\n"
    "  -q, --quiet       no line count for each converted file, no note for a\n"
    "                    skipped one, no summary; what -z and -v list stays\n"
    "  -v, --verbose     each line that changes (--check) or changed (-i), as\n"
    "                    NAME:LINE: trailing blanks, LF line end, CR line end or\n"
    "                    no line end; at most 10 for a file, then\n"
    "                    NAME: \xE2\x80\xA6 and N more lines\n"
    "  -z, --zero        end each name printed with a NUL byte, not a line end\n"
    "                    (-i: the names of the files changed, without counts)\n"
    "      --exit-code   exit 1 when a file was changed (-i) or would change\n"
    "                    (--check, which does so anyway)\n"
    "  -j, --jobs=N      convert N files at once (default: one per processor)\n"
    "      --follow-symlinks  convert or check the file a symbolic link leads to\n"
    "                    (which is skipped otherwise)\n"
    "      --lock-timeout=S  wait at most S seconds (default 10) for another\n"
    "                    program to release its lock on a file\n"
    "      --files0-from=F  take the FILE names from F, each ended by a NUL byte\n"
    "                    (\"-\": standard input), as find -print0 writes them\n"
    "      --git         take the files git tracks here that it checks out with\n"
    "                    CR LF (eol=crlf) or as committed (no text attribute);\n"
    "                    not text, text=auto or -text files, nor submodules\n"
    "      --            end of options: every later argument is a name, even\n"
    "                    one that begins with \"-\"\n"
    "      --help        show this text\n"
    "      --version     show the version and the loop that converts on this\n"
    "                    processor (VESPREL_LOOP=avx512|avx2|sse2|portable\n"
    "                    forces one)\n"
    "Exit status:\n"
    "  INPUT OUTPUT   0 done; 1 input not opened, 2 output not created,\n"
    "                 3 read error, 4 write error\n"
    "  -i, --check    0 all done, or nothing would change; 1 some file would\n"
    "                 change (--check) or was changed (-i --exit-code); 2 some\n"
    "                 file failed, after all others were done (2 wins)\n"
    "  64             usage error\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "vesprel-convert: %s\nTry 'vesprel-convert --help' for more information.\n",
               problem.c_str());
  return kExitUsage;
}

std::chrono::milliseconds LockLimit(const CommandLine& line) {
  if (!line.lock_timeout_seconds) return kDefaultLockLimit;
  return std::chrono::seconds(*line.lock_timeout_seconds);
}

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
      std::fputs(kUsage, stdout);
      return 0;
    case CommandLine::Mode::kVersion:
      std::printf("vesprel-convert " VESPREL_VERSION "\nloop: %s\n", LoopKernelName(ResolvedLoopKernel().kernel));
      return ResolvedLoopKernel().refused ? kExitUsage : 0;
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
