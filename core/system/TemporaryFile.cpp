#include "system/TemporaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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
constexpr mode_t kPrivate = 0600;

// The file system has no hard links (FAT through FUSE: EPERM).
bool LinksRefused(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

// EISDIR is in the list because a kernel that does not know O_TMPFILE sees its O_DIRECTORY bit and
// refuses to open a directory for writing.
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
  char text[kFreshNameDigits + 1];
  // Twelve hex digits always fit: nothing to check.
  static_cast<void>(std::snprintf(text, sizeof text, "%0*llx", static_cast<int>(kFreshNameDigits),
                                  static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull)));
  return prefix + text;
}

// The source is left without a name or handle, so its destructor cannot remove the file that now
// belongs here.
TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      directory_(std::move(other.directory_)),
      name_(std::exchange(other.name_, {})),
      cleanup_handle_(std::exchange(other.cleanup_handle_, -1)) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    // The file held so far goes first; otherwise its name and handle would be overwritten and it
    // would stay on disk.
    Discard();
    fd_ = std::move(other.fd_);
    directory_ = std::move(other.directory_);
    name_ = std::exchange(other.name_, {});
    cleanup_handle_ = std::exchange(other.cleanup_handle_, -1);
  }
  return *this;
}

Status TemporaryFile::Create(const std::string& path, mode_t mode, bool named) {
  FdResult directory = OpenDirectoryHandle(path);
  if (!directory) return directory.TakeFailure();
  return Create(directory->get(), mode, named);
}

Status TemporaryFile::Create(int directory_fd, mode_t mode, bool named) {
  Discard();
  // A duplicate of its own lets the caller close directory_fd at once, while the registry and the
  // later unlink still have an open directory.
  directory_ = UniqueFd(::fcntl(directory_fd, F_DUPFD_CLOEXEC, 0));
  if (!directory_) return Failure::FromErrno();
  if (!named) {
    const Status unnamed = CreateUnnamed(mode);
    // Only a refusal of unnamed files leads to the named fallback; a full disk or a missing
    // permission is returned as it is.
    if (unnamed || !TmpfileRefused(unnamed.error())) return unnamed;
  }
  return CreateNamed();
}

Status TemporaryFile::CreateUnnamed(mode_t mode) {
  // O_EXCL is left out on purpose: together with O_TMPFILE it would forbid linking the file to a
  // name later.
  FdResult opened = FdOf(::openat(directory_.get(), ".", kOpenFlags | O_TMPFILE, mode));
  if (!opened) return opened.TakeFailure();
  fd_ = std::move(*opened);
  return {};
}

// Registered before it exists and made with the signals held back, so that
// no interrupt can fall between its making and its registering; exclusive, so
// that the name registered is never someone else's file.
Status TemporaryFile::CreateNamed() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate = FreshName(".vesprel-");
    const DeferInterrupts whole_step;
    const Result<int> registered = RegisterTemporaryName(directory_.get(), candidate.c_str());
    if (!registered) return registered.failure();
    const int handle = *registered;
    FdResult opened =
        FdOf(::openat(directory_.get(), candidate.c_str(), kOpenFlags | O_CREAT | O_EXCL, kPrivate));
    if (opened) {
      SetTemporaryFileDescriptor(handle, opened->get());
      fd_ = std::move(*opened);
      name_ = std::move(candidate);
      cleanup_handle_ = handle;
      return {};
    }
    ForgetTemporaryName(handle);
    if (opened.error() != EEXIST) return opened.TakeFailure();
  }
  return Failure::System(EEXIST);
}

Status TemporaryFile::Link(int directory_fd, const std::string& name) {
  if (has_name()) {
    // A plain rename(2) would replace an existing file.
    Status moved = StatusOf(
        ::renameat2(directory_.get(), name_.c_str(), directory_fd, name.c_str(), RENAME_NOREPLACE));
    if (!moved && moved.error() == EINVAL) {  // the file system cannot rename without replacing
      moved = StatusOf(::linkat(directory_.get(), name_.c_str(), directory_fd, name.c_str(), 0));
      if (moved) static_cast<void>(::unlinkat(directory_.get(), name_.c_str(), 0));
      if (!moved && LinksRefused(moved.error())) moved = RenameToAbsentName(directory_fd, name);
    }
    if (moved) ForgetName();
    return moved;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
  const Status linked =
      StatusOf(::linkat(AT_FDCWD, self.c_str(), directory_fd, name.c_str(), AT_SYMLINK_FOLLOW));
  if (linked || linked.error() != ENOENT) return linked;
  // No /proc: the direct way, which needs a capability.
  return StatusOf(::linkat(fd_.get(), "", directory_fd, name.c_str(), AT_EMPTY_PATH));
}

// Between the look and the rename another process could make the name, which
// the rename would then replace: only where neither a rename that refuses
// nor a link exists, on file systems that have no owners or links to abuse.
Status TemporaryFile::RenameToAbsentName(int directory_fd, const std::string& name) {
  struct stat existing {};
  const Status looked = StatusOf(::fstatat(directory_fd, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW));
  if (looked) return Failure::System(EEXIST);
  if (looked.error() != ENOENT) return looked;
  return StatusOf(::renameat(directory_.get(), name_.c_str(), directory_fd, name.c_str()));
}

Result<std::string> TemporaryFile::LinkFresh(const std::string& prefix) {
  Status linked = Failure::System(EEXIST);
  for (int attempt = 0; attempt < kAttempts && !linked && linked.error() == EEXIST; ++attempt) {
    std::string candidate = FreshName(prefix);
    linked = Link(directory_.get(), candidate);
    if (linked) return candidate;
  }
  return linked.TakeFailure();
}

void TemporaryFile::ForgetName() {
  ForgetTemporaryName(std::exchange(cleanup_handle_, -1));
  name_.clear();
}

void TemporaryFile::Discard() {
  fd_.Close();
  if (has_name()) {
    // Copied because ForgetName clears name_ before the unlink needs it.
    const std::string name = name_;
    ForgetName();
    static_cast<void>(::unlinkat(directory_.get(), name.c_str(), 0));
  }
  // Closed last, since both the registration and the unlink work through this descriptor.
  directory_.Close();
}
