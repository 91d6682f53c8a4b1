#pragma once
// Runs a shell command line and collects its exit status and what it wrote
// to standard output and standard error.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ScratchFiles.h"

struct ShellResult {
  int exit_code = -1;  // -1 when killed by a signal
  std::string out;
  std::string err;
};

inline ShellResult RunShell(const std::string& command, const std::string& input = "") {
  ScratchDir streams;
  WriteFile(streams / "in", input);
  const std::string line = "(" + command + ") <" + streams / "in" + " >" + streams / "out" +
                           " 2>" + streams / "err";
  const int status = std::system(line.c_str());
  ShellResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(streams / "out");
  result.err = ReadFile(streams / "err");
  return result;
}

// True when `tool` can be run here.
inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The start of a command line that runs what follows under strace, with
// `options` after strace's own, or "" when strace cannot run here.
// LeakSanitizer, in a sanitizer build, cannot work under ptrace.
inline std::string StracePrefix(const std::string& options = "") {
  if (!HaveTool("strace") || RunShell("strace -qq -o /dev/null true").exit_code != 0) return "";
  return "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq " + options;
}
