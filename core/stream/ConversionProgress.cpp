#include "stream/ConversionProgress.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

ConversionProgress::ConversionProgress() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = ends[0];
    wake_write_ = ends[1];
  }
}

ConversionProgress::~ConversionProgress() {
  if (wake_read_ >= 0) ::close(wake_read_);
  if (wake_write_ >= 0) ::close(wake_write_);
}

void ConversionProgress::RequestStop() {
  stop_requested_.store(true, std::memory_order_release);
  if (wake_write_ >= 0) {
    const char byte = 0;
    // A full pipe already wakes the reader: a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wake_write_, &byte, 1);
  }
}

void ConversionProgress::MeasureInput(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) input_size_.store(info.st_size, std::memory_order_relaxed);
}

bool ConversionProgress::WaitForInput(int fd) const {
  if (StopRequested()) return false;
  if (wake_read_ < 0) return true;
  // A regular file is always ready: this returns at once for it.
  pollfd watched[2] = {{fd, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  while (::poll(watched, 2, -1) < 0) {
    if (errno != EINTR) return true;  // let the read itself tell what is wrong
  }
  return !StopRequested();
}
