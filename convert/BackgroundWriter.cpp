#include "BackgroundWriter.h"

#include "FdIo.h"

BackgroundWriter::BackgroundWriter(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), buffers_(kBufferCount) {
  for (Buffer& buffer : buffers_) {
    buffer.bytes = MakeAlignedBuffer(capacity_);
    empty_.push_back(&buffer);
  }
  filling_ = empty_.front();
  empty_.pop_front();
  writer_ = std::thread([this] { WriteQueued(); });
}

BackgroundWriter::~BackgroundWriter() { Finish(); }

char* BackgroundWriter::Reserve(std::size_t size) {
  if (capacity_ - filling_->used < size) HandOver();
  return filling_->bytes.get() + filling_->used;
}

void BackgroundWriter::Commit(std::size_t size) { filling_->used += size; }

bool BackgroundWriter::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

void BackgroundWriter::HandOver() {
  std::unique_lock lock(mutex_);
  full_.push_back(filling_);
  changed_.notify_all();
  changed_.wait(lock, [this] { return !empty_.empty(); });
  filling_ = empty_.front();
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
    const bool written = !write_it || WriteAll(fd_, buffer->bytes.get(), buffer->used);
    lock.lock();
    failed_ = failed_ || !written;
    buffer->used = 0;
    empty_.push_back(buffer);
    changed_.notify_all();
  }
}
