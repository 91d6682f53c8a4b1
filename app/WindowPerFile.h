// Several files named: a window for each, in a process of its own. Before any
// window system is reached, while the program still runs one thread, the
// process forks once for each file after the first; each copy keeps one file
// and its place in the line, from which its window is set off the one before.
// Each copy then runs as if it had been started with its one file: its own
// conversions, dialogs and exit status, so that a long conversion or a modal
// dialog in one window never holds up another.
#pragma once

#include <string>
#include <vector>

// Windows opened at most for one command line; the files after are left out,
// with a note on standard error.
constexpr std::size_t kMostWindows = 16;

struct WindowShare {
  std::string file;  // empty when no file was named
  int place = 0;     // 0 for the first window, 1 for the next, ...
};

// The file and the place of this process's window. A copy that cannot be made
// is told on standard error, naming its file; the others go on.
WindowShare ShareFilesAmongWindows(const std::vector<std::string>& files);
