#pragma once
// Thin wrappers over read(2) and write(2) that retry interrupted calls, and an
// owning file descriptor.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>

// Reads up to `size` bytes: the count read, 0 at the end, -1 on an error.
ssize_t ReadSome(int fd, char* data, std::size_t size);

// Writes all `size` bytes, going on after short writes; false on an error.
bool WriteAll(int fd, const char* data, std::size_t size);

// The same at a given offset, leaving the file offset alone.
ssize_t PreadSome(int fd, char* data, std::size_t size, off_t offset);
bool PwriteAll(int fd, const char* data, std::size_t size, off_t offset);

// Flushes the directory that holds `path` to the disk, so that a name just
// made or renamed there survives a crash. False only on an I/O error; a
// directory that cannot be opened or flushed at all is let be.
bool SyncDirectoryOf(const std::string& path);

// Closes its descriptor when it goes out of scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes now; false when close(2) reported an error (a late write error).
  bool Close();

 private:
  int fd_ = -1;
};
