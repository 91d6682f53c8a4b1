#include "OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>

#include "SymlinkResolution.h"

namespace {

constexpr int kOpenFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

std::string RandomSuffix() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[17];
  std::snprintf(text, sizeof text, "%012llx",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace

bool OutputTarget::Open(const char* name) {
  Abandon();
  if (name == nullptr || *name == '\0') return false;
  const std::optional<std::string> resolved = ResolveFinalSymlinks(name);
  if (!resolved) return false;
  target_ = *resolved;

  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0) {
    return errno == ENOENT && OpenTemporaryBeside(target_);
  }
  if (S_ISDIR(info.st_mode)) return false;
  if (!S_ISREG(info.st_mode)) {
    fd_ = UniqueFd(::open(target_.c_str(), kOpenFlags | O_TRUNC));
    return static_cast<bool>(fd_);
  }
  // May this user write the existing file? The system answers (permission
  // bits, read-only mounts, immutable files, root's privileges); opening it
  // for writing without truncating changes nothing.
  if (!UniqueFd(::open(target_.c_str(), kOpenFlags))) return false;
  replaces_existing_ = true;
  existing_ = info;
  return OpenTemporaryBeside(target_);
}

bool OutputTarget::OpenTemporaryBeside(const std::string& target) {
  const std::string prefix = DirectoryOf(target) + "/.vesprel-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = prefix + RandomSuffix();
    // 0666 less the umask, as any newly created file.
    const int fd = ::open(candidate.c_str(), kOpenFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      fd_ = UniqueFd(fd);
      temporary_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool OutputTarget::Commit() {
  if (!fd_) return false;
  if (temporary_.empty()) return fd_.Close();
  if (!KeepOwnerAndMode() || !fd_.Close() || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

// Owner first: changing it clears the set-user-ID bits that the mode restores.
// A call is made only where something differs, so a file system that keeps
// one owner and mode for all its files (FAT) does not fail the conversion.
bool OutputTarget::KeepOwnerAndMode() {
  if (!replaces_existing_) return true;
  struct stat now {};
  if (::fstat(fd_.get(), &now) != 0) return false;
  if (::geteuid() == 0 && (now.st_uid != existing_.st_uid || now.st_gid != existing_.st_gid) &&
      ::fchown(fd_.get(), existing_.st_uid, existing_.st_gid) != 0) {
    return false;
  }
  const mode_t wanted = existing_.st_mode & 07777;
  return (now.st_mode & 07777) == wanted || ::fchmod(fd_.get(), wanted) == 0;
}

void OutputTarget::Abandon() {
  fd_.Close();
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  replaces_existing_ = false;
}
