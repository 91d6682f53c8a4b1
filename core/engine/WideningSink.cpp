/*
 * Widens the buffered bytes straight into the wrapped sink's reserved memory, zeroed first so one
 * store completes each unit.
 */
#include "engine/WideningSink.h"

#include <algorithm>
#include <cstring>

void WideningSink::Commit(std::size_t size) {
  const std::size_t width = form_.width;
  char* const wide = out_.Reserve(size * width);
  std::memset(wide, 0, size * width);
  // The low byte's index within a unit: 3 for 32-bit big-endian, 0 for little-endian.
  const std::size_t low_byte = form_.big_endian ? width - 1 : 0;
  for (std::size_t i = 0; i < size; ++i) wide[i * width + low_byte] = narrow_[i];
  out_.Commit(size * width);
}

// Counted in narrow bytes, rounded down: 4099 bytes of room at width 4 give 1024.
std::size_t WideningSink::Capacity() const { return std::min(kNarrowSize, out_.Capacity() / form_.width); }
