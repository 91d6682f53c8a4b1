// What the program decides from its arguments before any window system is
// reached: the program defines StartProgram, as it defines WinMain, and the
// entry point calls it first. An answer that needs no window (a help text) is
// given there, without a display.
#pragma once

#include <cstdio>
#include <string>

struct ProgramStart {
  // 0 or more: the program ends at once with this status; -1: it goes on to
  // its windows.
  int exitStatus = -1;
  // WinMain's command line.
  std::string commandLine;
  // The program's name and its advice for where no window can be shown, told
  // on standard error as "NAME: REASON; ADVICE" before the program ends with
  // status 1.
  std::string programName;
  std::string noDisplayAdvice;
};

// The line told where no window can be shown.
inline void TellNoDisplay(const ProgramStart& start, const std::string& reason) {
  std::fprintf(stderr, "%s: %s; %s\n", start.programName.c_str(), reason.c_str(), start.noDisplayAdvice.c_str());
  std::fflush(stderr);
}

ProgramStart StartProgram(int argc, char** argv);
