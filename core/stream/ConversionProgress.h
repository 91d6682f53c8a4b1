#pragma once
// What a conversion shares with a thread that watches it: how many bytes it
// has read, the input's size when it is a regular file, whether it waits for
// a lock or for its output FIFO's reader, and a request to stop. The
// conversion looks once per block, so stopping costs at most one block; a
// wake-up pipe lets a stop end a read that waits for input (a pipe or a slow
// device) at once.

#include <atomic>
#include <cstdint>

class ConversionProgress {
 public:
  ConversionProgress();
  ~ConversionProgress();
  ConversionProgress(const ConversionProgress&) = delete;
  ConversionProgress& operator=(const ConversionProgress&) = delete;

  // Any thread: asks the conversion to stop; it then ends as Stopped and its
  // output target removes what it wrote.
  void RequestStop();
  [[nodiscard]] bool StopRequested() const { return stop_requested_.load(std::memory_order_acquire); }

  std::uint64_t BytesRead() const { return bytes_read_.load(std::memory_order_relaxed); }
  // Whether the conversion now waits for another program to release a lock
  // on its file (a watcher says so; a stop ends the wait).
  bool WaitingForLock() const { return waiting_for_lock_.load(std::memory_order_relaxed); }
  // Whether the conversion now waits for a program to open its output, a
  // FIFO, for reading (which no byte read tells: the input may have come).
  bool WaitingForReader() const { return waiting_for_reader_.load(std::memory_order_relaxed); }
  // The input's size in bytes, or -1 when it is not known (not a regular file).
  std::int64_t InputSize() const { return input_size_.load(std::memory_order_relaxed); }

  // For the conversion: notes the size of the input behind `fd`.
  void MeasureInput(int fd);
  void AddBytesRead(std::uint64_t count) { bytes_read_.fetch_add(count, std::memory_order_relaxed); }
  // For the conversion: a wait for a lock begins (true) or has ended.
  void NoteWaitingForLock(bool waiting) { waiting_for_lock_.store(waiting, std::memory_order_relaxed); }
  // For the conversion: a wait for the output FIFO's reader begins or has ended.
  void NoteWaitingForReader(bool waiting) { waiting_for_reader_.store(waiting, std::memory_order_relaxed); }
  // Waits until `fd` has something to read (bytes, its end or an error) or a
  // stop is requested; false when the conversion is to stop.
  [[nodiscard]] bool WaitForInput(int fd) const;

 private:
  std::atomic<std::uint64_t> bytes_read_{0};
  std::atomic<std::int64_t> input_size_{-1};
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> waiting_for_lock_{false};
  std::atomic<bool> waiting_for_reader_{false};
  int wake_read_ = -1;  // -1 when no pipe could be had: a stop then waits for the next block
  int wake_write_ = -1;
};

// For code that may run without a watcher: whether one asked to stop.
[[nodiscard]] inline bool StopRequested(const ConversionProgress* progress) {
  return progress != nullptr && progress->StopRequested();
}
