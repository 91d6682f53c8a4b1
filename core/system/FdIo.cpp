/*
 * Wraps descriptor calls so that errno becomes a Failure right after the call that set it. The
 * read and write loops repeat calls a signal interrupted, and the write loops also go on after
 * short writes. UniqueFd owns a descriptor, with -1 for none, and the directory calls use it to
 * close what they open.
 */
#include "system/FdIo.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

Result<std::size_t> ReadSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    // EINTR means that nothing was read, so the same call can simply be repeated.
    if (errno != EINTR) return Failure::FromErrno();
  }
}

Status WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return Failure::FromErrno();
    }
    if (put == 0) return Failure::System(EIO);  // no progress: never spin
    // If 4 of 10 bytes were taken, the next round writes 6 from data + 4.
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return {};
}

Result<std::size_t> PreadSome(int fd, char* data, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, data, size, offset);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return Failure::FromErrno();
  }
}

Status PwriteAll(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, data, size, offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      return Failure::FromErrno();
    }
    if (put == 0) return Failure::System(EIO);
    data += put;
    size -= static_cast<std::size_t>(put);
    // pwrite(2) does not move the file offset, so the position is advanced here.
    offset += put;
  }
  return {};
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  // Without this test, moving an object to itself would close its descriptor and leave it empty.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Status UniqueFd::CloseChecked() {
  if (fd_ < 0) return {};
  // Linux releases the descriptor even when close fails, so it is never retried.
  return StatusOf(::close(std::exchange(fd_, -1)));
}

FdResult FdOf(int returned) {
  if (returned < 0) return Failure::FromErrno();
  return UniqueFd(returned);
}

FdResult OpenDirectoryHandle(const std::string& path) {
  return FdOf(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

Status SyncDirectory(int directory_fd) {
  // A handle (O_PATH) cannot be flushed: "." through it is the same directory.
  const UniqueFd readable(::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return {};  // a directory this user may write but not read
  const Status synced = StatusOf(::fsync(readable.get()));
  // EINVAL and EROFS mean that this directory cannot be flushed, which counts as success; other
  // errors are returned.
  if (synced.error() == EINVAL || synced.error() == EROFS) return {};
  return synced;
}

std::string PathOfDirectory(int directory_fd, const std::string& fallback) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(directory_fd);
  const ssize_t size = ::readlink(link.c_str(), path, sizeof path);
  // readlink(2) cuts a long path silently and adds no terminating NUL, so a result that fills the
  // buffer counts as cut.
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof path || path[0] != '/') return fallback;
  return std::string(path, static_cast<std::size_t>(size));
}

Status SyncFile(int fd) { return StatusOf(::fsync(fd)); }
