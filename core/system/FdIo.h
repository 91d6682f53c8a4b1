#pragma once
// Thin wrappers over read(2) and write(2) that retry interrupted calls, an
// owning file descriptor, and the few calls on directories that every
// replacement of a file needs.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>

#include "system/Failure.h"

// Reads up to `size` bytes: the count read, 0 at the end.
Result<std::size_t> ReadSome(int fd, char* data, std::size_t size);

// Writes all `size` bytes, going on after short writes.
Status WriteAll(int fd, const char* data, std::size_t size);

// The same at a given offset, leaving the file offset alone.
Result<std::size_t> PreadSome(int fd, char* data, std::size_t size, off_t offset);
Status PwriteAll(int fd, const char* data, std::size_t size, off_t offset);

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
  // Closes now, whatever close(2) says.
  void Close() { static_cast<void>(CloseChecked()); }
  // Closes now; a failure when close(2) reported one (a late write error).
  Status CloseChecked();

 private:
  int fd_ = -1;
};

// A descriptor just opened, or the failure that kept it from opening.
using FdResult = Result<UniqueFd>;

// From open(2) and its kin, right after the call: -1 and errno on failure.
FdResult FdOf(int returned);

// Opens the directory `path` as a handle (O_PATH): enough to create, link,
// rename and look up names relative to it, and it stays the directory first
// found whatever is renamed later.
FdResult OpenDirectoryHandle(const std::string& path);

// Flushes the directory `directory_fd` (any descriptor of it, O_PATH
// included) to the disk, so that a name just made or renamed there survives
// a crash. Fails only on an I/O error; a directory that cannot be opened for
// reading or flushed at all is let be.
Status SyncDirectory(int directory_fd);

// Where the directory `directory_fd` is now, for messages: the kernel's
// own idea of its path, or `fallback` when there is none.
std::string PathOfDirectory(int directory_fd, const std::string& fallback);

// Flushes the file `fd` to the disk.
Status SyncFile(int fd);
