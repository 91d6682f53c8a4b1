#pragma once
// A sink that writes to a file descriptor on a second thread, so that the
// kernel's copy into the page cache overlaps the conversion of the next block.
//
// Each buffer's bytes begin at the same offset within a page as their place
// in the output file, so that the kernel copies them into the page cache
// between equally aligned addresses: an output drifted from the input's page
// boundaries (long lines) made that copy run at half speed.
//
// For a regular file the writing thread can also help the file system along:
// - An output left in the page cache (standard output) gets each buffer's
//   blocks reserved (fallocate(2), the file's size left alone) just before the
//   buffer is written, so the write lands on blocks the file system already
//   has. Only what is written next is reserved: the whole output at once
//   saved little more and would leave blocks past a shorter output's end.
// - An output flushed to the disk as soon as it is complete (a named file)
//   gets each buffer's writing to the disk started (sync_file_range(2)) just
//   after it is written, so the flush at the end has less left to do; reserved
//   blocks would slow that flush down.
// The numbers: docs/performance.md, "The writer thread".

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "system/AlignedBuffer.h"
#include "system/Failure.h"
#include "engine/ByteSink.h"
#include "stream/ConversionProgress.h"

class BackgroundWriter final : public ByteSink {
 public:
  // kBufferCount buffers of `capacity` bytes each: one being filled while
  // the other waits for or is in write(2). Two rather than more: half the
  // pages to fault in, and the kernel copies from a buffer written just before.
  static constexpr int kBufferCount = 2;
  // The help for a regular file not opened for appending (see above).
  enum class FileHint { kNone, kReserveBlocks, kStartWriteback };
  // With `progress`, a stop ends every wait of the converting thread: for a
  // free buffer (the block being filled is then dropped) and, in Finish, for
  // the writes. The writing thread then writes through a descriptor of its
  // own, so that it can be abandoned in a write that does not return.
  // Without `progress` the thread starts with the second buffer: an output
  // that fits one buffer (a small file) is written by Finish on the caller's
  // thread, which would wait for the thread there anyway.
  BackgroundWriter(int fd, std::size_t capacity, FileHint hint = FileHint::kNone,
                   const ConversionProgress* progress = nullptr);
  ~BackgroundWriter() override;
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  [[nodiscard]] char* Reserve(std::size_t size) override;
  void Commit(std::size_t size) override;
  std::size_t Capacity() const override { return capacity_; }
  [[nodiscard]] bool Failed() const override;

  // Writes out what is still buffered and stops the thread. Fails with the
  // first failed write's reason. After a stop it no longer waits (and fails
  // with Reason::kStopped): Running() then tells whether the thread is still
  // in a write.
  Status Finish();
  bool Running() const { return writer_.joinable(); }

  // Leaves a stopped writer whose thread is still in write(2), on slow or
  // stalled storage or a pipe nobody reads: the thread finishes that one
  // write, drops what is queued, and deletes the writer. Its descriptor is
  // its own, so nothing is ever written to another file that takes the
  // caller's descriptor number meanwhile.
  static void Abandon(std::unique_ptr<BackgroundWriter> writer);

 private:
  struct Buffer {
    AlignedBuffer bytes;
    std::size_t start = 0;  // where the bytes begin: the output's offset within a page
    std::size_t used = 0;
    std::uint64_t offset = 0;  // where the bytes go in the output
    char* Data() const { return bytes.get() + start; }
  };

  void StartThread();
  [[nodiscard]] Status WriteUnthreaded();
  void HandOver();  // queues the buffer being filled, takes an empty one; drops it on a stop
  // Waits until `done` holds; false when a stop ended the wait first.
  template <typename Done>
  bool WaitUnlessStopped(std::unique_lock<std::mutex>& lock, Done done);
  bool StopRequested() const { return ::StopRequested(progress_); }
  void StartFilling(Buffer* buffer);
  void WriteQueued();
  Status WriteOut(const Buffer& buffer);

  const ConversionProgress* const progress_;
  const int fd_;
  const bool owns_fd_;  // fd_ is a duplicate, closed with the writer
  const std::size_t capacity_;
  std::vector<Buffer> buffers_;
  Buffer* filling_ = nullptr;
  std::uint64_t output_offset_ = 0;  // where the next committed byte goes in the output
  FileHint hint_ = FileHint::kNone;  // used by the writing thread only, once it runs

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Buffer*> full_;   // guarded by mutex_
  std::deque<Buffer*> empty_;  // guarded by mutex_
  bool finishing_ = false;     // guarded by mutex_
  bool failed_ = false;        // guarded by mutex_
  Failure write_failure_;      // guarded by mutex_: why the first failed write failed
  bool exited_ = false;        // guarded by mutex_: the thread has left WriteQueued
  bool abandoned_ = false;     // guarded by mutex_: the thread deletes the writer

  std::thread writer_;
};
