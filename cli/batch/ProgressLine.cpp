#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRedrawEvery = std::chrono::milliseconds(250);
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

ProgressLine::ProgressLine(std::size_t total_files)
    : enabled_(::isatty(STDERR_FILENO) == 1), total_files_(total_files), start_(Clock::now()) {}

void ProgressLine::Update(std::size_t files_done, std::uint64_t bytes_done) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // After a draw at 1.0 s the next comes at 1.25 s or later.
  if (now - start_ < kQuietStart || now - last_drawn_ < kRedrawEvery) return;
  Draw(files_done, bytes_done, now);
}

void ProgressLine::Draw(std::size_t files_done, std::uint64_t bytes_done, Clock::time_point now) {
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Standard output may share the terminal: its lines come first. (The
  // listing writes its descriptor itself and checks that; this is for any
  // other.) The line itself is only a sight for a person at a terminal: one
  // not drawn costs nothing, so no result here is checked.
  static_cast<void>(std::fflush(stdout));
  static_cast<void>(std::fprintf(stderr, "\r\033[Kvesprel-convert: %zu of %zu files, %.1f MiB, %.1f MiB/s", files_done,
                                 total_files_, static_cast<double>(bytes_done) / kMiB,
                                 static_cast<double>(bytes_done) / kMiB / seconds));
  static_cast<void>(std::fflush(stderr));
  last_drawn_ = now;
  shown_ = true;
}

void ProgressLine::Erase() {
  if (!shown_) return;
  static_cast<void>(std::fputs("\r\033[K", stderr));  // as when drawn
  static_cast<void>(std::fflush(stderr));
  shown_ = false;
}
