#include "BackgroundWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FdIo.h"

namespace {

constexpr std::size_t kPage = 4096;

// Blocks are reserved at the offsets the bytes will be written to: a file
// opened for appending writes elsewhere, and a pipe or device has no blocks.
bool CanReserveBlocks(int fd, off_t offset) {
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  return offset >= 0 && flags >= 0 && (flags & O_APPEND) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// After a failure (a file system without fallocate, a full disk) the writes
// go on without: they find out for themselves whether there is room.
bool ReserveBlocks(int fd, std::uint64_t offset, std::size_t size) {
  return size == 0 ||
         ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(size)) == 0;
}

}  // namespace

BackgroundWriter::BackgroundWriter(int fd, std::size_t capacity, bool reserve_blocks)
    : fd_(fd), capacity_(capacity), buffers_(kBufferCount) {
  for (Buffer& buffer : buffers_) {
    buffer.bytes = MakeAlignedBuffer(capacity_ + kPage);  // room to start anywhere in the first page
    empty_.push_back(&buffer);
  }
  // A pipe or terminal has no offset: there alignment changes nothing.
  const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
  output_offset_ = offset > 0 ? static_cast<std::uint64_t>(offset) : 0;
  reserving_ = reserve_blocks && CanReserveBlocks(fd_, offset);
  StartFilling(empty_.front());
  empty_.pop_front();
  writer_ = std::thread([this] { WriteQueued(); });
}

BackgroundWriter::~BackgroundWriter() { Finish(); }

char* BackgroundWriter::Reserve(std::size_t size) {
  if (capacity_ - filling_->used < size) HandOver();
  return filling_->Data() + filling_->used;
}

void BackgroundWriter::Commit(std::size_t size) {
  filling_->used += size;
  output_offset_ += size;
}

void BackgroundWriter::StartFilling(Buffer* buffer) {
  buffer->start = static_cast<std::size_t>(output_offset_ % kPage);
  buffer->used = 0;
  buffer->offset = output_offset_;
  filling_ = buffer;
}

bool BackgroundWriter::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void BackgroundWriter::HandOver() {
  std::unique_lock lock(mutex_);
  full_.push_back(filling_);
  changed_.notify_all();
  changed_.wait(lock, [this] { return !empty_.empty(); });
  StartFilling(empty_.front());
  empty_.pop_front();
}

bool BackgroundWriter::Finish() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      if (filling_->used > 0) full_.push_back(filling_);
      finishing_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }
  return !Failed();
}

// The second thread: writes full buffers in order and gives them back. After
// a failed write the rest are dropped; the converter sees Failed() and stops.
void BackgroundWriter::WriteQueued() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !full_.empty() || finishing_; });
    if (full_.empty()) return;
    Buffer* buffer = full_.front();
    full_.pop_front();
    const bool write_it = !failed_;
    lock.unlock();
    if (write_it && reserving_) reserving_ = ReserveBlocks(fd_, buffer->offset, buffer->used);
    const bool written = !write_it || WriteAll(fd_, buffer->Data(), buffer->used);
    lock.lock();
    failed_ = failed_ || !written;
    buffer->used = 0;
    empty_.push_back(buffer);
    changed_.notify_all();
  }
}
