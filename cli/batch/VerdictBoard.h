#pragma once
// Where the threads of vesprel-convert -i and --check take their files and
// leave each file's verdict, and where the verdicts are taken in the order
// the files were given.
//
// The files in flight are bounded: a file is in flight from the moment a
// thread takes it until its verdict holds nothing more (at once for most,
// after its commit for a converted copy that waits), and each holds a few
// descriptors and its copy's room on the disk. The files are handed out in
// increasing order, so those in flight are always the ones after the last
// told; when every place is taken by copies that wait for their group's
// commit, Take says so, and the group commits early.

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
  // For `count` files, at most `most_in_flight` (at least 1) of them at once.
  VerdictBoard(std::size_t count, std::size_t most_in_flight)
      : verdicts_(count), most_in_flight_(most_in_flight < 1 ? 1 : most_in_flight) {}

  // The next file for a thread, once a place is free; nothing when every
  // file was handed out or handing out has stopped.
  std::optional<std::size_t> Hand() {
    std::unique_lock lock(mutex_);
    if (in_flight_ >= most_in_flight_ && next_ < verdicts_.size() && !stopped_) {
      ++starving_;
      main_.notify_one();
      place_freed_.wait(lock, [&] { return in_flight_ < most_in_flight_ || stopped_; });
      --starving_;
    }
    if (stopped_ || next_ >= verdicts_.size()) return std::nullopt;
    ++in_flight_;
    return next_++;
  }

  // The verdict of file `index`; its place is free again at once unless it
  // is a copy waiting for its commit (see Release).
  void Post(std::size_t index, FileVerdict verdict) {
    bool wake = false;
    {
      const std::lock_guard lock(mutex_);
      bytes_done_ += verdict.size;
      ++files_done_;
      if (!verdict.Is<FileVerdict::Pending>()) FreePlacesLocked(1);
      verdicts_[index] = std::move(verdict);
      wake = wanted_ == index;
    }
    if (wake) main_.notify_one();
  }

  // The verdict for `index`, or nothing when it is not in after `patience`,
  // or at once when `commit_would_help` and some thread waits for a place
  // that only a commit can free.
  std::optional<FileVerdict> Take(std::size_t index, std::chrono::milliseconds patience, bool commit_would_help) {
    std::unique_lock lock(mutex_);
    const auto ready = [&] { return verdicts_[index].has_value() || (commit_would_help && starving_ > 0); };
    if (!ready()) {
      wanted_ = index;
      main_.wait_for(lock, patience, ready);
      wanted_ = kNone;
    }
    if (!verdicts_[index]) return std::nullopt;
    std::optional<FileVerdict> verdict = std::move(verdicts_[index]);
    verdicts_[index].reset();
    return verdict;
  }

  // Copies that waited were committed: their places are free.
  void Release(std::size_t count) {
    if (count == 0) return;
    const std::lock_guard lock(mutex_);
    FreePlacesLocked(count);
  }

  // No file is handed out any more: the threads end after the one they hold.
  void StopHanding() {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
    place_freed_.notify_all();
  }
  // How many files were handed out: after StopHanding and the threads'
  // end, every one of them has its verdict posted.
  std::size_t HandedOut() const {
    const std::lock_guard lock(mutex_);
    return next_;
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
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  void FreePlacesLocked(std::size_t count) {
    in_flight_ -= count < in_flight_ ? count : in_flight_;
    if (starving_ > 0) place_freed_.notify_all();
  }

  mutable std::mutex mutex_;
  std::condition_variable main_;         // the verdict `wanted_` is in, or a thread waits for a place
  std::condition_variable place_freed_;  // a place is free, or handing out stopped
  std::vector<std::optional<FileVerdict>> verdicts_;
  const std::size_t most_in_flight_;
  std::size_t in_flight_ = 0;
  std::size_t next_ = 0;
  std::size_t starving_ = 0;
  std::size_t wanted_ = kNone;
  bool stopped_ = false;
  std::size_t files_done_ = 0;
  std::uint64_t bytes_done_ = 0;
};
