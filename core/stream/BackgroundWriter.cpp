#include "stream/BackgroundWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "system/AlignedBuffer.h"
#include "system/FdIo.h"

namespace {

// How often a converting thread that waits on the writer looks for a stop.
constexpr std::chrono::milliseconds kStopLook{50};

// A descriptor for the writing thread alone when it may be abandoned: the
// caller closes its own when the conversion ends. Without one to be had, the
// caller's serves and the thread is waited for.
int WritingDescriptor(int fd, const ConversionProgress* progress) {
  if (progress == nullptr) return fd;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  return own >= 0 ? own : fd;
}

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

BackgroundWriter::BackgroundWriter(int fd, std::size_t capacity, FileHint hint, const ConversionProgress* progress)
    : progress_(progress),
      fd_(WritingDescriptor(fd, progress)),
      owns_fd_(fd_ != fd),
      capacity_(capacity),
      buffers_(kBufferCount) {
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
  // Without a stop to watch for, output that fits one buffer is written by
  // the caller in Finish: a small file costs no thread.
  if (progress_ != nullptr) StartThread();
}

void BackgroundWriter::StartThread() { writer_ = std::thread([this] { WriteQueued(); }); }

// A writer stopped in a write that does not return is abandoned, not
// destroyed (see Abandon); should one be destroyed all the same, it waits. A
// caller that needs to know whether every write succeeded calls Finish itself.
BackgroundWriter::~BackgroundWriter() {
  static_cast<void>(Finish());
  if (writer_.joinable()) writer_.join();
  if (owns_fd_) ::close(fd_);
}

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

template <typename Done>
bool BackgroundWriter::WaitUnlessStopped(std::unique_lock<std::mutex>& lock, Done done) {
  if (progress_ == nullptr) {
    changed_.wait(lock, done);
    return true;
  }
  while (!done()) {
    if (StopRequested()) return false;
    changed_.wait_for(lock, kStopLook);
  }
  return true;
}

// On a stop the block just handed over is dropped: the writing thread takes
// buffers in order and frees each before the next, so while none is free the
// one handed over still waits last in the queue, and is taken back to be
// filled again.
void BackgroundWriter::HandOver() {
  if (!writer_.joinable()) StartThread();
  std::unique_lock lock(mutex_);
  Buffer* handed = filling_;
  full_.push_back(handed);
  changed_.notify_all();
  if (!WaitUnlessStopped(lock, [this] { return !empty_.empty(); }) && !full_.empty() && full_.back() == handed) {
    full_.pop_back();
    handed->used = 0;
    return;
  }
  changed_.wait(lock, [this] { return !empty_.empty(); });  // at once, but for a stop with the queue moved on
  StartFilling(empty_.front());
  empty_.pop_front();
}

Status BackgroundWriter::Finish() {
  if (!writer_.joinable()) return WriteUnthreaded();
  {
    std::unique_lock lock(mutex_);
    if (StopRequested()) {
      filling_->used = 0;  // dropped
    } else if (filling_->used > 0) {
      full_.push_back(filling_);
    }
    finishing_ = true;
    changed_.notify_all();
    if (!WaitUnlessStopped(lock, [this] { return exited_; })) return Failure::Because(Reason::kStopped);
  }
  writer_.join();
  std::lock_guard lock(mutex_);
  if (failed_) return write_failure_;
  return {};
}

// The whole output was one buffer, and no thread was started for it.
Status BackgroundWriter::WriteUnthreaded() {
  std::lock_guard lock(mutex_);
  if (!finishing_) {
    finishing_ = true;
    if (filling_->used > 0 && !failed_) {
      Status written = WriteOut(*filling_);
      if (!written) {
        failed_ = true;
        write_failure_ = written.TakeFailure();
      }
    }
    filling_->used = 0;
  }
  if (failed_) return write_failure_;
  return {};
}

void BackgroundWriter::Abandon(std::unique_ptr<BackgroundWriter> owned) {
  BackgroundWriter* writer = owned.release();
  std::unique_lock lock(writer->mutex_);
  writer->failed_ = true;  // what is still queued is dropped
  writer->finishing_ = true;
  if (writer->exited_ || !writer->owns_fd_) {
    lock.unlock();
    delete writer;  // joins: at once, or after the write when the descriptor is the caller's
    return;
  }
  writer->abandoned_ = true;
  writer->writer_.detach();
  writer->changed_.notify_all();
}  // from here on the writing thread owns the writer

// The second thread: writes full buffers in order and gives them back. After
// a failed write the rest are dropped; the converter sees Failed() and stops.
// An abandoned writer is deleted here, once the last write has returned.
void BackgroundWriter::WriteQueued() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !full_.empty() || finishing_; });
    if (full_.empty()) break;
    Buffer* buffer = full_.front();
    full_.pop_front();
    const bool write_it = !failed_;
    lock.unlock();
    Status written = write_it ? WriteOut(*buffer) : Status{};
    lock.lock();
    if (!written && !failed_) write_failure_ = written.TakeFailure();
    failed_ = failed_ || !written;
    buffer->used = 0;
    empty_.push_back(buffer);
    changed_.notify_all();
  }
  exited_ = true;
  changed_.notify_all();
  if (abandoned_) {
    lock.unlock();
    delete this;
  }
}

// One buffer into the file, with the hint that goes before or after it.
Status BackgroundWriter::WriteOut(const Buffer& buffer) {
  if (hint_ == FileHint::kReserveBlocks && !ReserveBlocks(fd_, buffer.offset, buffer.used)) hint_ = FileHint::kNone;
  if (Status written = WriteAll(fd_, buffer.Data(), buffer.used); !written) return written;
  if (hint_ == FileHint::kStartWriteback && !StartWriteback(fd_, buffer.offset, buffer.used)) hint_ = FileHint::kNone;
  return {};
}
