#pragma once
// A test's input file "in", open for reading, and its output file "out",
// made empty and open for writing; both close at the end of the scope.

#include <fcntl.h>

#include "ScratchFiles.h"
#include "system/FdIo.h"

struct StreamFiles {
  UniqueFd in;
  UniqueFd out;
  bool Open() const { return in && out; }
};

inline StreamFiles OpenStreamFiles(const ScratchDir& dir) {
  return {UniqueFd(::open((dir / "in").c_str(), O_RDONLY)),
          UniqueFd(::open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644))};
}
