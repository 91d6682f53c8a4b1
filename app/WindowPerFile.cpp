#include "WindowPerFile.h"

#include "report/QuotedName.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

void TellLeftOut(std::size_t named) {
  std::fprintf(stderr, "vesprel: %zu files named; windows are opened for the first %zu only\n", named, kMostWindows);
}

void TellNoCopy(const std::string& file, int error) {
  std::fprintf(stderr, "vesprel: cannot open a window for %s: %s\n", QuotedName(file).c_str(), std::strerror(error));
}

}  // namespace

WindowShare ShareFilesAmongWindows(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  const std::size_t count = std::min(files.size(), kMostWindows);
  if (files.size() > count) TellLeftOut(files.size());
  // The copies run on by themselves: none is waited for, and none stays
  // behind as a zombie, even one that ends before the last is made.
  if (count > 1) std::signal(SIGCHLD, SIG_IGN);
  for (std::size_t i = 1; i < count; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::signal(SIGCHLD, SIG_DFL);
      return {files[i], static_cast<int>(i)};
    }
    if (child < 0) TellNoCopy(files[i], errno);
  }
  return {files[0], 0};
}
