#pragma once
// Where the threads of vesprel-convert -i and --check leave each file's
// verdict, and where they are taken in the order the files were given.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "FileJob.h"

class VerdictBoard {
 public:
  explicit VerdictBoard(std::size_t count) : verdicts_(count) {}

  void Post(std::size_t index, FileVerdict verdict) {
    {
      const std::lock_guard lock(mutex_);
      bytes_done_ += verdict.size;
      ++files_done_;
      verdicts_[index] = std::move(verdict);
    }
    posted_.notify_one();
  }

  // The verdict for `index`, or nothing when it is not in after `patience`.
  std::optional<FileVerdict> Take(std::size_t index, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, patience, [&] { return verdicts_[index].has_value(); })) return std::nullopt;
    return std::move(verdicts_[index]);
  }

  std::size_t FilesDone() const {
    const std::lock_guard lock(mutex_);
    return files_done_;
  }
  std::uint64_t BytesDone() const {
    const std::lock_guard lock(mutex_);
    return bytes_done_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::optional<FileVerdict>> verdicts_;
  std::size_t files_done_ = 0;
  std::uint64_t bytes_done_ = 0;
};
