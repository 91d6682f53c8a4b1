#include "system/TemporaryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <cstdlib>
#include <random>
#include <utility>

#include "system/InterruptCleanup.h"

namespace {

constexpr int kOpenFlags = O_RDWR | O_CLOEXEC | O_NOCTTY;
constexpr int kAttempts = 100;

bool TmpfileRefused(int error) {
  // The file system (or an old kernel) has no unnamed files.
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

}  // namespace

std::string TemporaryDirectory() {
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
}

std::string FreshName(const std::string& prefix) {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[17];
  std::snprintf(text, sizeof text, "%012llx",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  return prefix + text;
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::move(other.fd_)), name_(std::exchange(other.name_, {})) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::move(other.fd_);
    name_ = std::exchange(other.name_, {});
  }
  return *this;
}

bool TemporaryFile::Create(const std::string& directory, mode_t mode, bool named) {
  Discard();
  if (!named && CreateUnnamed(directory, mode)) return true;
  if (!named && !TmpfileRefused(errno)) return false;
  return CreateNamed(directory, mode);
}

bool TemporaryFile::CreateUnnamed(const std::string& directory, mode_t mode) {
  fd_ = UniqueFd(::open(directory.c_str(), kOpenFlags | O_TMPFILE, mode));
  return static_cast<bool>(fd_);
}

bool TemporaryFile::CreateNamed(const std::string& directory, mode_t mode) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = FreshName(directory + "/.vesprel-");
    const int fd = ::open(candidate.c_str(), kOpenFlags | O_CREAT | O_EXCL, mode);
    if (fd >= 0) {
      RegisterTemporaryName(candidate.c_str());
      fd_ = UniqueFd(fd);
      name_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TemporaryFile::Link(const std::string& path) {
  if (has_name()) {
    // A plain rename(2) would replace an existing file.
    if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno != EINVAL || ::link(name_.c_str(), path.c_str()) != 0) return false;
      ::unlink(name_.c_str());  // the file system cannot rename without replacing
    }
    ForgetTemporaryName();
    name_.clear();
    return true;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;  // ENOENT: no /proc; the direct way needs a capability
  return ::linkat(fd_.get(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

std::string TemporaryFile::LinkFresh(const std::string& prefix) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = FreshName(prefix);
    if (Link(candidate)) return candidate;
    if (errno != EEXIST) return {};
  }
  return {};
}

void TemporaryFile::Discard() {
  fd_.Close();
  if (has_name()) {
    ForgetTemporaryName();
    ::unlink(name_.c_str());
    name_.clear();
  }
}
