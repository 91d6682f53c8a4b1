// Vesprel's look at its command line before any window: --help and --version
// are answered on standard output, a usage error on standard error (exit
// status 64, as vesprel-convert's), and each file named gets a window of its
// own; without a display, one line on standard error (exit status 1) says so
// and that vesprel-convert converts without one.
#include "ProgramArguments.h"
#include "WindowPerFile.h"
#include "WindowPlace.h"
#include "windows/display_check.h"
#include "windows/program_start.h"

#include <cstdio>

namespace {

constexpr int kExitUsage = 64;

constexpr const char kHelp[] =
    "Usage: vesprel [FILE]...\n"
    "   or: vesprel -- FILE...\n"
    "Opens Vesprel's window, which rewrites the line ends of a text file as CR LF\n"
    "and cuts the white space at the end of every line. Each FILE starts in the\n"
    "input field of a window of its own, each set off the one before; in such a\n"
    "window a name typed without a folder is taken in FILE's folder, and the file\n"
    "dialogs open there.\n"
    "      --            every later argument is a FILE, even one that begins\n"
    "                    with \"-\"\n"
    "      --help        show this text\n"
    "      --version     show the version\n"
    "Without a display (over SSH, in scripts), vesprel-convert INPUT OUTPUT does\n"
    "the same conversion; see vesprel-convert --help.\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "vesprel: %s\nTry 'vesprel --help' for more information.\n", problem.c_str());
  return kExitUsage;
}

// Standard output that cannot be written (a full disk, a closed pipe) is a
// failure, not a silent success.
int Answer(const char* text) {
  const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace

ProgramStart StartProgram(int argc, char** argv) {
  ProgramStart start;
  start.programName = "vesprel";
  start.noDisplayAdvice = "vesprel-convert INPUT OUTPUT converts without one";
  const ProgramArguments arguments = ParseProgramArguments(argc, argv);
  switch (arguments.answer) {
    case ProgramArguments::Answer::kHelp: start.exitStatus = Answer(kHelp); return start;
    case ProgramArguments::Answer::kVersion: start.exitStatus = Answer("vesprel " VESPREL_VERSION "\n"); return start;
    case ProgramArguments::Answer::kUsageError: start.exitStatus = UsageError(arguments.problem); return start;
    case ProgramArguments::Answer::kNone: break;
  }
  // Told once, before the windows are shared out among processes.
  if (const std::optional<std::string> why = WhyNoDisplay()) {
    TellNoDisplay(start, *why);
    start.exitStatus = 1;
    return start;
  }
  const WindowShare share = ShareFilesAmongWindows(arguments.files);
  start.commandLine = share.file;
  SetWindowPlace(share.place);
  return start;
}
