// The window program's command line: names of files to open, each in a window
// of its own, and the two answers it gives without a window (--help,
// --version). "--" ends the options, for a file whose name begins with "-";
// any other argument that begins with "-" is refused, so that an option meant
// for another program (or the toolkit's own, such as -platform) never becomes
// the name of a file.
#pragma once

#include <string>
#include <vector>

struct ProgramArguments {
  enum class Answer { kNone, kHelp, kVersion, kUsageError };
  Answer answer = Answer::kNone;
  // For kUsageError: what was wrong, as one phrase.
  std::string problem;
  // The files named, in order; each starts in a window's input field.
  std::vector<std::string> files;
};

ProgramArguments ParseProgramArguments(int argc, const char* const* argv);
