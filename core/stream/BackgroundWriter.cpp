#include "stream/BackgroundWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/AlignedBuffer.h"
#include "system/FdIo.h"

namespace {

// Both hints name the offsets the bytes are written to: a file opened for
// appending writes elsewhere, and a pipe or device has no blocks.
bool CanHint(int fd, off_t offset) {
  struct stat info {};
  const int flags = ::fcntl(fd, F_GETFL);
  return offset >= 0 && flags >= 0 && (flags & O_APPEND) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// A hint the file system refuses (no fallocate, a full disk, no early
// writeback) is given no more; the writes find out for themselves whether
// there is room, and the flush at the end reports any error of the disk.
bool ReserveBlocks(int fd, std::uint64_t offset, std::size_t size) {
  return size == 0 ||
         ::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(offset), static_cast<off_t>(size)) == 0;
}

bool StartWriteback(int fd, std::uint64_t offset, std::size_t size) {
  return size == 0 ||
         ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE) == 0;
}

}  // namespace

BackgroundWriter::BackgroundWriter(int fd, std::size_t capacity, FileHint hint)
    : fd_(fd), capacity_(capacity), buffers_(kBufferCount) {
  for (Buffer& buffer : buffers_) {
    buffer.bytes = MakeAlignedBuffer(capacity_ + kPage);  // room to start anywhere in the first page
    empty_.push_back(&buffer);
  }
  // A pipe or terminal has no offset: there alignment changes nothing.
  const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
  output_offset_ = offset > 0 ? static_cast<std::uint64_t>(offset) : 0;
  hint_ = CanHint(fd_, offset) ? hint : FileHint::kNone;
  StartFilling(empty_.front());
  empty_.pop_front();
  writer_ = std::thread([this] { WriteQueued(); });
}

// A caller that needs to know whether every write succeeded calls Finish itself.
BackgroundWriter::~BackgroundWriter() { static_cast<void>(Finish()); }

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
  std::lock_guard lock(mutex_);
  if (failed_) errno = write_error_;  // the writing thread's reason, for the caller's report
  return !failed_;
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
    const bool written = !write_it || WriteOut(*buffer);
    const int error = errno;
    lock.lock();
    if (!written && !failed_) write_error_ = error;
    failed_ = failed_ || !written;
    buffer->used = 0;
    empty_.push_back(buffer);
    changed_.notify_all();
  }
}

// One buffer into the file, with the hint that goes before or after it.
bool BackgroundWriter::WriteOut(const Buffer& buffer) {
  if (hint_ == FileHint::kReserveBlocks && !ReserveBlocks(fd_, buffer.offset, buffer.used)) hint_ = FileHint::kNone;
  if (!WriteAll(fd_, buffer.Data(), buffer.used)) return false;
  if (hint_ == FileHint::kStartWriteback && !StartWriteback(fd_, buffer.offset, buffer.used)) hint_ = FileHint::kNone;
  return true;
}
