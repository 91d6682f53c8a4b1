#pragma once
// Holds one step of a program at a file until the test lets it go: a
// fanotify permission hook (root only) on the file's inode. The first open
// or read of the file by a process of the given name waits in the kernel
// until Release(); every other access, the test's own included, is allowed
// at once. Races become deterministic: the test acts while the program is
// known to stand just before (or inside) that step.

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

class FanotifyGate {
 public:
  enum class Step { kOpen, kRead };

  // Watches the file `path` for `step` by a process whose name (comm) is
  // `program`. valid() is false where fanotify cannot be had (not root).
  FanotifyGate(const std::string& path, Step step, std::string program = "vesprel-convert")
      : program_(std::move(program)), mask_(step == Step::kOpen ? FAN_OPEN_PERM : FAN_ACCESS_PERM) {
    fd_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_LARGEFILE);
    if (fd_ < 0) return;
    if (::fanotify_mark(fd_, FAN_MARK_ADD, mask_, AT_FDCWD, path.c_str()) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    answering_ = std::thread([this] { Answer(); });
  }
  ~FanotifyGate() {
    Release();
    done_ = true;
    if (answering_.joinable()) answering_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  FanotifyGate(const FanotifyGate&) = delete;
  FanotifyGate& operator=(const FanotifyGate&) = delete;

  bool valid() const { return fd_ >= 0; }

  // Waits until the program stands at the step; false after `patience`.
  bool WaitHeld(std::chrono::seconds patience = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, patience, [this] { return held_fd_ >= 0; });
  }

  // Lets the held step go on; later accesses are all allowed.
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    if (held_fd_ >= 0) {
      Respond(held_fd_, FAN_ALLOW);
      held_fd_ = -1;
    }
  }

 private:
  std::string CommandOf(int pid) const {
    std::string name;
    std::ifstream("/proc/" + std::to_string(pid) + "/comm") >> name;
    return name;
  }

  void Respond(int event_fd, unsigned response) {
    fanotify_response answer{};
    answer.fd = event_fd;
    answer.response = response;
    [[maybe_unused]] const ssize_t written = ::write(fd_, &answer, sizeof answer);
    ::close(event_fd);
  }

  void Answer() {
    alignas(fanotify_event_metadata) char buffer[4096];
    while (!done_) {
      pollfd watched{fd_, POLLIN, 0};
      if (::poll(&watched, 1, 50) <= 0) continue;
      const ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got <= 0) continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0) continue;
        const std::lock_guard lock(mutex_);
        if (!released_ && held_fd_ < 0 && (event->mask & mask_) != 0 && CommandOf(event->pid) == program_) {
          held_fd_ = event->fd;
          changed_.notify_all();
        } else {
          Respond(event->fd, FAN_ALLOW);
        }
      }
    }
  }

  const std::string program_;
  const unsigned long long mask_;
  int fd_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_fd_ = -1;
  bool released_ = false;
  std::atomic<bool> done_{false};
  std::thread answering_;
};
