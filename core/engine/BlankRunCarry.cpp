#include "engine/BlankRunCarry.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/BlankScan.h"
#include "system/TemporaryFile.h"

BlankRunCarry::BlankRunCarry(std::size_t memory_limit)
    : memory_limit_(std::max<std::size_t>(memory_limit, 1)),
      memory_(new char[memory_limit_]) {}

bool BlankRunCarry::Append(const char* data, std::size_t size, std::uint64_t offset) {
  const std::size_t in_memory = std::min(size, memory_limit_ - memory_used_);
  std::memcpy(memory_.get() + memory_used_, data, in_memory);
  memory_used_ += in_memory;
  if (in_memory == size) return true;
  if (input_fd_ < 0) return Spill(data + in_memory, size - in_memory);
  if (overflow_ == 0) overflow_at_ = offset + in_memory;
  overflow_ += size - in_memory;
  return true;
}

bool BlankRunCarry::Spill(const char* data, std::size_t size) {
  // Private and unnamed where the file system allows; in $TMPDIR, so that a
  // full /tmp does not fail a conversion that a roomy $TMPDIR could carry.
  Status held = spill_ ? Status() : spill_.Create(TemporaryDirectory());
  if (held) held = PwriteAll(spill_.fd(), data, size, static_cast<off_t>(overflow_));
  if (!held) {
    failure_ = Failure::Because(Reason::kBlanksNotHeld);
    failure_.error = held.failure().error;
    failure_.role = Role::kTemporaryFolder;
    return false;
  }
  overflow_ += size;
  return true;
}

void BlankRunCarry::Clear() {
  memory_used_ = 0;
  if (overflow_ > 0 && spill_) {
    // Give the disk space back; the file itself is kept for the next long run.
    [[maybe_unused]] const int ignored = ::ftruncate(spill_.fd(), 0);
  }
  overflow_ = 0;
}

ConversionStatus BlankRunCarry::EmitTo(ByteSink& out) {
  ConversionStatus status = ConversionStatus::CannotWriteOutput;
  if (out.Append(memory_.get(), memory_used_)) status = EmitOverflow(out);
  Clear();
  return status;
}

ConversionStatus BlankRunCarry::EmitOverflow(ByteSink& out) {
  const int from = input_fd_ >= 0 ? input_fd_ : spill_.fd();
  const std::uint64_t start = input_fd_ >= 0 ? overflow_at_ : 0;
  for (std::uint64_t done = 0; done < overflow_;) {
    if (out.Failed()) return ConversionStatus::CannotWriteOutput;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(overflow_ - done, out.Capacity()));
    char* const room = out.Reserve(piece);
    Result<std::size_t> got = PreadSome(from, room, piece, static_cast<off_t>(start + done));
    if (!got) {
      failure_ = got.TakeFailure();
      return ConversionStatus::CannotReadInput;
    }
    // End of file too early, or bytes that are no longer blanks: the input changed.
    if (got.value() == 0 || !AllBlanks(room, room + got.value())) {
      failure_ = Failure::Because(Reason::kChanged);
      return ConversionStatus::CannotReadInput;
    }
    out.Commit(got.value());
    done += got.value();
  }
  return out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::Converted;
}
