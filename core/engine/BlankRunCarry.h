#pragma once
// The blanks at the end of a block whose line goes on in the next block. They
// are output only if something other than a line end follows them, which the
// next block tells. The run can be of any length (gigabytes of blanks, then
// text), so only its first bytes are held in memory; memory stays bounded
// whatever the input:
// - from a regular file the rest is read again (pread) when the run stays, so
//   nothing is written anywhere else and no other file system can fill up;
// - from a pipe, which cannot be read twice, the rest goes into an unnamed
//   temporary file (mode 0600, in $TMPDIR or /tmp), removed when closed.
// A run read again is checked to be blanks still: a file changed under the
// conversion is a failed read, never other bytes in the output. Why a run was
// lost (the spill file's or the read's system error, or the changed file) is
// kept for the caller to tell.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/ByteSink.h"
#include "engine/ConversionResult.h"
#include "system/Failure.h"
#include "system/FdIo.h"
#include "system/TemporaryFile.h"

class BlankRunCarry {
 public:
  explicit BlankRunCarry(std::size_t memory_limit);

  // The input is `fd`, a file that can be read again at any offset.
  void RereadFrom(int fd) { input_fd_ = fd; }

  [[nodiscard]] bool Empty() const { return memory_used_ == 0; }
  // Adds `size` bytes that stand at `offset` in the input, right after those
  // added before. False when the part beyond the memory could not be kept.
  [[nodiscard]] bool Append(const char* data, std::size_t size, std::uint64_t offset);
  // The run was trailing white space: forget it.
  void Clear();
  // The run is inside a line: output it, then forget it. CannotReadInput when
  // its bytes could not be had again, CannotWriteOutput when the sink failed.
  [[nodiscard]] ConversionStatus EmitTo(ByteSink& out);
  // Why the last Append or EmitTo lost the run (CannotReadInput).
  Failure TakeFailure() { return std::move(failure_); }

 private:
  [[nodiscard]] bool Spill(const char* data, std::size_t size);
  // Outputs the bytes beyond the memory: from the input again, or the spill file.
  [[nodiscard]] ConversionStatus EmitOverflow(ByteSink& out);

  std::size_t memory_limit_;
  std::unique_ptr<char[]> memory_;
  std::size_t memory_used_ = 0;
  int input_fd_ = -1;             // >= 0: the overflow is read again from here
  std::uint64_t overflow_at_ = 0;  // where the overflow starts: in the input, or 0 in the spill file
  std::uint64_t overflow_ = 0;     // bytes beyond the memory
  TemporaryFile spill_;
  Failure failure_;
};
