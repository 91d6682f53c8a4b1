#pragma once
// The blanks at the end of a block whose line goes on in the next block. They
// are output only if something other than a line end follows them, which the
// next block tells. The run can be of any length (gigabytes of blanks, then
// text), so it is held in a small memory buffer and what does not fit spills
// into an anonymous temporary file: memory stays bounded whatever the input.
//
// Chosen over re-reading the run from the input with pread because it also
// works for standard input and pipes, and over a run-length count because a
// mixed run of tabs and spaces would still grow without bound.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "ByteSink.h"

class BlankRunCarry {
 public:
  explicit BlankRunCarry(std::size_t memory_limit);
  ~BlankRunCarry();
  BlankRunCarry(const BlankRunCarry&) = delete;
  BlankRunCarry& operator=(const BlankRunCarry&) = delete;

  bool Empty() const { return memory_used_ == 0; }
  // Adds bytes to the run; false when the spill file could not be written.
  bool Append(const char* data, std::size_t size);
  // The run was trailing white space: forget it.
  void Clear();
  // The run is inside a line: output it, then forget it. False when the spill
  // file could not be read or the sink failed.
  bool EmitTo(ByteSink& out);

 private:
  bool Spill(const char* data, std::size_t size);
  bool EmitSpilled(ByteSink& out);

  std::size_t memory_limit_;
  std::unique_ptr<char[]> memory_;
  std::size_t memory_used_ = 0;
  std::FILE* spill_ = nullptr;  // from tmpfile(): removed when closed
  std::uint64_t spilled_ = 0;   // bytes after the memory part, in the spill file
};
