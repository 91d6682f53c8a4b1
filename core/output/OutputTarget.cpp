#include "output/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "output/InPlaceWrite.h"
#include "system/InterruptCleanup.h"
#include "output/SymlinkResolution.h"

namespace {

constexpr int kOpenFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
constexpr mode_t kPrivate = 0600;
constexpr mode_t kPermissionBits = 07777;

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool OutputTarget::Open(const char* name) {
  Abandon();
  kept_copy_.clear();
  if (name == nullptr || *name == '\0') return false;
  const std::optional<std::string> resolved = ResolveFinalSymlinks(name);
  if (!resolved) return false;
  target_ = *resolved;

  struct stat info {};
  if (::stat(target_.c_str(), &info) != 0) return errno == ENOENT && OpenNewFile();
  if (S_ISDIR(info.st_mode)) return false;
  if (S_ISREG(info.st_mode)) return OpenExisting();
  direct_ = UniqueFd(::open(target_.c_str(), kOpenFlags | O_TRUNC));
  if (!direct_) return false;
  route_ = Route::Direct;
  return true;
}

// Created with the mode any new file gets here (the umask, or the
// directory's default ACL), then closed to others while it fills; the mode
// comes back just before the file gets its name.
bool OutputTarget::OpenNewFile() {
  if (!temporary_.Create(DirectoryOf(target_), 0666)) return false;
  struct stat info {};
  if (::fstat(temporary_.fd(), &info) != 0 || ::fchmod(temporary_.fd(), kPrivate) != 0) {
    temporary_.Discard();
    return false;
  }
  new_file_mode_ = info.st_mode & kPermissionBits;
  route_ = Route::NewFile;
  return true;
}

// May this user write the existing file? The system answers (permission
// bits, read-only mounts, immutable files, root's privileges); opening it for
// writing without truncating changes nothing, and the descriptor serves a
// conversion in place.
bool OutputTarget::OpenExisting() {
  target_fd_ = UniqueFd(::open(target_.c_str(), kOpenFlags));
  struct stat info {};
  if (!target_fd_ || ::fstat(target_fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    target_fd_.Close();
    return false;
  }
  if (OpenReplacement(info)) return true;
  return OpenInPlaceCopy();
}

bool OutputTarget::OpenReplacement(const struct stat& target_info) {
  if (target_info.st_nlink != 1 || !RenameAllowed(target_info)) return false;
  identity_ = FileIdentity::Read(target_fd_.get());
  if (!identity_) return false;
  if (!temporary_.Create(DirectoryOf(target_), kPrivate)) return false;
  if (!identity_->ReproduceOn(temporary_.fd())) {
    temporary_.Discard();  // it may carry part of the identity: start afresh
    return false;
  }
  temporary_directory_ = DirectoryOf(target_);
  route_ = Route::Replace;
  return true;
}

// In a sticky directory (/tmp) only the file's owner, the directory's owner
// and root may rename over a file, however writable the file is.
bool OutputTarget::RenameAllowed(const struct stat& target_info) const {
  struct stat directory {};
  if (::stat(DirectoryOf(target_).c_str(), &directory) != 0) return false;
  if ((directory.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return user == 0 || user == target_info.st_uid || user == directory.st_uid;
}

// The converted copy lives beside the target where the directory may be
// written, else in $TMPDIR or /tmp; it is private to this user throughout.
bool OutputTarget::OpenInPlaceCopy() {
  const std::string places[] = {DirectoryOf(target_), TemporaryDirectory(), "/tmp"};
  for (const std::string& place : places) {
    if (temporary_.Create(place, kPrivate)) {
      temporary_directory_ = place;
      route_ = Route::InPlace;
      return true;
    }
  }
  target_fd_.Close();
  return false;
}

bool OutputTarget::Commit() {
  bool done = false;
  switch (route_) {
    case Route::None:
      break;
    case Route::Direct:
      done = direct_.Close();
      break;
    case Route::NewFile:
      done = CommitNewFile();
      break;
    case Route::Replace:
      done = CommitReplacement();
      break;
    case Route::InPlace:
      done = CommitInPlace();
      break;
  }
  Abandon();
  return done;
}

bool OutputTarget::CommitNewFile() {
  if (::fchmod(temporary_.fd(), new_file_mode_) != 0 || ::fsync(temporary_.fd()) != 0) return false;
  {
    const DeferInterrupts whole_step;
    if (!temporary_.Link(target_)) {
      // Someone made the file meanwhile: replace it, as opening it would have.
      if (errno != EEXIST) return false;
      const std::string fresh = temporary_.LinkFresh(DirectoryOf(target_) + "/.vesprel-");
      if (fresh.empty()) return false;
      if (::rename(fresh.c_str(), target_.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
      }
    }
  }
  return SyncDirectoryOf(target_);
}

// Writing may have cleared a set-user-ID bit or a file capability: the
// identity is checked again. Whatever stops the rename, the converted bytes
// are complete and go in place instead.
bool OutputTarget::CommitReplacement() {
  if (!identity_->ReproduceOn(temporary_.fd())) return CommitInPlace();
  if (::fsync(temporary_.fd()) != 0) return false;
  {
    const DeferInterrupts whole_step;
    // A fresh name first: linkat cannot replace, rename can.
    const std::string fresh = temporary_.LinkFresh(DirectoryOf(target_) + "/.vesprel-");
    if (fresh.empty()) return CommitInPlace();
    if (::rename(fresh.c_str(), target_.c_str()) != 0) {
      ::unlink(fresh.c_str());
      return CommitInPlace();
    }
  }
  return SyncDirectoryOf(target_);
}

// While the target is written over, its old content goes and the new one
// is whole only in the converted copy: the copy has a name until the target
// is complete, so that not even a SIGKILL there loses both. Should the
// writing fail part-way, the copy stays under that name.
bool OutputTarget::CommitInPlace() {
  struct stat converted {};
  if (::fstat(temporary_.fd(), &converted) != 0) return false;
  const DeferInterrupts whole_step;
  const std::string copy =
      temporary_.LinkFresh(temporary_directory_ + "/" + BaseNameOf(target_) + ".vesprel-");
  const InPlaceResult result = WriteOverInPlace(temporary_.fd(), target_fd_.get(), converted.st_size);
  if (result == InPlaceResult::FailedPartWay && !copy.empty()) {
    ::fsync(temporary_.fd());
    SyncDirectoryOf(copy);
    kept_copy_ = copy;
  } else if (!copy.empty()) {
    ::unlink(copy.c_str());
  }
  return result == InPlaceResult::Written;
}

void OutputTarget::Abandon() {
  direct_.Close();
  temporary_.Discard();
  target_fd_.Close();
  identity_.reset();
  route_ = Route::None;
}
