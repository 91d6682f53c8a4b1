#pragma once
// A vesprel-convert process whose input arrives through a FIFO as the test
// feeds it, so that the test can look at the process and the output's
// directory mid-conversion, or stop it there.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "system/FdIo.h"
#include "ScratchFiles.h"

class SlowConversion {
 public:
  // Runs `command` (a shell prefix and the program) with a FIFO as input and
  // `output`, its standard error into `errors`; returns once the program has
  // opened its input.
  SlowConversion(const std::string& command, const std::string& output,
                 const std::string& errors = "/dev/null") {
    const std::string fifo = feed_dir_ / "feed";
    ::mkfifo(fifo.c_str(), 0666);
    ::chmod(fifo.c_str(), 0666);
    const std::string line =
        "exec " + command + " " + fifo + " " + output + " </dev/null >/dev/null 2>" + errors;
    pid_ = ::fork();
    if (pid_ == 0) {
      // Only what the program opens itself, not what the test runner left open.
      ::close_range(3, ~0U, 0);
      ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    feed_ = UniqueFd(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));  // waits for the reader
  }
  ~SlowConversion() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  SlowConversion(const SlowConversion&) = delete;
  SlowConversion& operator=(const SlowConversion&) = delete;

  // False when the program is gone before it took all of it.
  bool Feed(const std::string& bytes) { return WriteAll(feed_.get(), bytes.data(), bytes.size()).ok(); }
  void EndInput() { feed_.Close(); }
  void Signal(int signal_number) { ::kill(pid_, signal_number); }

  // The raw wait status.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  // The regular files on `device` other than `except` that the process holds
  // open, named or not; waits up to a few seconds for there to be one, and
  // for one of them to hold at least `min_size` bytes.
  std::vector<struct stat> OpenFilesOn(dev_t device, ino_t except, off_t min_size = 0) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<struct stat> files;
    const auto big_enough = [&] {
      for (const struct stat& file : files) {
        if (file.st_size >= min_size) return true;
      }
      return false;
    };
    while (!big_enough() && std::chrono::steady_clock::now() < deadline) {
      files.clear();
      std::error_code error;
      for (const auto& entry :
           std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", error)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_dev == device && info.st_ino != except) {
          files.push_back(info);
        }
      }
      if (!big_enough()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return files;
  }

 private:
  ScratchDir feed_dir_;
  pid_t pid_ = -1;
  UniqueFd feed_;
};
