#pragma once
// What vesprel-convert was asked to do, read from its arguments.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  enum class Mode { kHelp, kVersion, kTwoNames, kInPlace, kCheck };
  Mode mode = Mode::kTwoNames;
  std::vector<std::string> names;  // INPUT OUTPUT, or the files for -i and --check
  std::optional<std::string> files0_from;  // --files0-from=F: more names, NUL-separated
  bool git = false;        // --git: the files git tracks here that must be CR LF (GitFiles.h)
  bool force = false;      // convert or check files that look binary too
  bool keep_date = false;  // a converted file keeps its times
  bool quiet = false;      // no line for each converted file, no note for a skipped one, no summary
  bool zero = false;       // -z: each name listed ends with NUL, not a line end
  bool exit_code = false;  // -i: exit 1 when a file was changed (--check does so anyway)
  bool verbose = false;    // -v: each line that changes, where it is
  unsigned jobs = 0;       // files converted at once; 0: one for each processor
  bool follow_symlinks = false;  // -i, --check: a symbolic link stands for its target
  // How long to wait for another program to release a lock on the file.
  std::optional<unsigned> lock_timeout_seconds;
};

struct ParsedCommandLine {
  std::optional<CommandLine> line;
  std::string problem;  // what is wrong when there is no line
};

// Options may stand anywhere before "--"; after it every argument is a name.
// Short options may be joined ("-ikqz"); -j takes its number joined or next.
[[nodiscard]] ParsedCommandLine ParseCommandLine(int argc, char** argv);
