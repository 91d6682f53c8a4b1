#include "BlankRunCarry.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

BlankRunCarry::BlankRunCarry(std::size_t memory_limit)
    : memory_limit_(std::max<std::size_t>(memory_limit, 1)),
      memory_(new char[memory_limit_]) {}

BlankRunCarry::~BlankRunCarry() {
  if (spill_ != nullptr) std::fclose(spill_);
}

bool BlankRunCarry::Append(const char* data, std::size_t size) {
  const std::size_t in_memory = std::min(size, memory_limit_ - memory_used_);
  std::memcpy(memory_.get() + memory_used_, data, in_memory);
  memory_used_ += in_memory;
  return in_memory == size || Spill(data + in_memory, size - in_memory);
}

bool BlankRunCarry::Spill(const char* data, std::size_t size) {
  if (spill_ == nullptr && (spill_ = std::tmpfile()) == nullptr) return false;
  const int fd = fileno(spill_);
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, data, size, static_cast<off_t>(spilled_));
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
    spilled_ += static_cast<std::uint64_t>(put);
  }
  return true;
}

void BlankRunCarry::Clear() {
  memory_used_ = 0;
  if (spilled_ > 0) {
    // Give the disk space back; the file itself is kept for the next long run.
    [[maybe_unused]] const int ignored = ::ftruncate(fileno(spill_), 0);
    spilled_ = 0;
  }
}

bool BlankRunCarry::EmitTo(ByteSink& out) {
  const bool emitted = out.Append(memory_.get(), memory_used_) && EmitSpilled(out);
  Clear();
  return emitted;
}

bool BlankRunCarry::EmitSpilled(ByteSink& out) {
  // Only a run that spilled has bytes there, so spill_ is open when the loop runs.
  for (std::uint64_t offset = 0; offset < spilled_ && !out.Failed();) {
    const std::size_t piece = static_cast<std::size_t>(
        std::min<std::uint64_t>(spilled_ - offset, out.Capacity()));
    const ssize_t got = ::pread(fileno(spill_), out.Reserve(piece), piece, static_cast<off_t>(offset));
    if (got <= 0) return false;
    out.Commit(static_cast<std::size_t>(got));
    offset += static_cast<std::uint64_t>(got);
  }
  return !out.Failed();
}
