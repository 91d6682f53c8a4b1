#pragma once
// vesprel-convert -i and --check on many files: the files go to a pool of
// threads, and what is said about each, and in which order, is decided here.

#include <string>
#include <vector>

#include "FileJob.h"

struct BatchSettings {
  FileJobSettings job;
  bool quiet = false;
  unsigned jobs = 0;  // threads; 0: one for each processor this process may use
};

// Runs every file and returns the exit status:
// -i: 0 when each was converted, already in form or skipped, else the
//     highest of 1 .. 4 met (for the results -1 .. -4);
// --check: 2 when a file could not be read, else 1 when one would change, else 0.
[[nodiscard]] int RunBatch(const std::vector<std::string>& names, const BatchSettings& settings);
