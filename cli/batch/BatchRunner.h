#pragma once
// vesprel-convert -i and --check on many files: the files go to a pool of
// threads, and what is said about each, and in which order, is decided here.

#include <string>
#include <vector>

#include "BatchSettings.h"

// Runs every file and returns the exit status (see BatchReport::ExitStatus).
[[nodiscard]] int RunBatch(const std::vector<std::string>& names, const BatchSettings& settings);
