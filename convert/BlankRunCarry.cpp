#include "BlankRunCarry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BlankScan.h"

namespace {

// An unnamed file private to this user in $TMPDIR (or /tmp). glibc's tmpfile()
// ignores $TMPDIR, and a full /tmp would then fail a conversion that a roomy
// $TMPDIR could carry.
UniqueFd OpenSpillFile() {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || *dir == '\0') dir = "/tmp";
  UniqueFd fd(::open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (fd || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT)) return fd;
  // File systems without O_TMPFILE: a fresh name, removed at once.
  std::string name = std::string(dir) + "/vesprel-blanks-XXXXXX";
  fd = UniqueFd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd) ::unlink(name.c_str());
  return fd;
}

}  // namespace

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
  if (!spill_ && !(spill_ = OpenSpillFile())) return false;
  while (size > 0) {
    const ssize_t put = ::pwrite(spill_.get(), data, size, static_cast<off_t>(overflow_));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
    overflow_ += static_cast<std::uint64_t>(put);
  }
  return true;
}

void BlankRunCarry::Clear() {
  memory_used_ = 0;
  if (overflow_ > 0 && spill_) {
    // Give the disk space back; the file itself is kept for the next long run.
    [[maybe_unused]] const int ignored = ::ftruncate(spill_.get(), 0);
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
  const int from = input_fd_ >= 0 ? input_fd_ : spill_.get();
  const std::uint64_t start = input_fd_ >= 0 ? overflow_at_ : 0;
  for (std::uint64_t done = 0; done < overflow_;) {
    if (out.Failed()) return ConversionStatus::CannotWriteOutput;
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(overflow_ - done, out.Capacity()));
    char* const room = out.Reserve(piece);
    const ssize_t got = ::pread(from, room, piece, static_cast<off_t>(start + done));
    if (got < 0 && errno == EINTR) continue;
    // End of file too early, or bytes that are no longer blanks: the input changed.
    if (got <= 0 || !AllBlanks(room, room + got)) return ConversionStatus::CannotReadInput;
    out.Commit(static_cast<std::size_t>(got));
    done += static_cast<std::uint64_t>(got);
  }
  return out.Failed() ? ConversionStatus::CannotWriteOutput : ConversionStatus::Converted;
}
