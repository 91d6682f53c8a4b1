#pragma once
// vesprel-convert -v: the lines of a file that the conversion would change
// (or, with -i, changed), read from the file's start through its descriptor.

#include <cstdint>
#include <vector>

#include "engine/LineChangeScan.h"
#include "system/Failure.h"

// At most this many lines of a file are told; the rest are counted.
inline constexpr std::size_t kMostLinesTold = 10;

struct LineChanges {
  std::vector<LineChange> told;
  std::uint64_t more = 0;
};

// Reads the file behind `fd` from offset 0 with pread, so its offset stays.
[[nodiscard]] Result<LineChanges> LocateLineChanges(int fd);
