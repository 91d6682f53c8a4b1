/*
 * Copies the caller's bytes into room reserved from the sink, piece by piece, until done or
 * failed.
 */
#include "engine/ByteSink.h"

#include <algorithm>
#include <cstring>

bool ByteSink::Append(const char* data, std::size_t size) {
  while (size > 0 && !Failed()) {
    const std::size_t piece = std::min(size, Capacity());
    std::memcpy(Reserve(piece), data, piece);
    Commit(piece);
    data += piece;
    size -= piece;
  }
  return !Failed();
}
