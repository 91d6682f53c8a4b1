#pragma once
// The one-line progress of a long run of vesprel-convert -i or --check on a
// terminal: files and bytes done and the rate, on standard error, redrawn in
// place, below the names listed, and erased at the end. Only where standard
// error is a terminal, and only once the run has lasted a second: short runs
// and scripts see nothing.

#include <chrono>
#include <cstddef>
#include <cstdint>

class ProgressLine {
 public:
  explicit ProgressLine(std::size_t total_files);
  ~ProgressLine() { Erase(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Redraws the line, at most a few times a second.
  void Update(std::size_t files_done, std::uint64_t bytes_done);
  // Takes the line away, before other output or at the end; the next
  // Update draws it again below that output, in its own time.
  void Erase();

 private:
  using Clock = std::chrono::steady_clock;

  void Draw(std::size_t files_done, std::uint64_t bytes_done, Clock::time_point now);

  const bool enabled_;
  const std::size_t total_files_;
  const Clock::time_point start_;
  Clock::time_point last_drawn_{};
  bool shown_ = false;
};
