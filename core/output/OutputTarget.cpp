#include "output/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <fstream>
#include <optional>

#include "output/FileIdentity.h"
#include "output/InPlaceWrite.h"
#include "system/FileLock.h"
#include "system/InodeFlags.h"
#include "system/InterruptCleanup.h"

namespace {

constexpr mode_t kPrivate = 0600;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process's umask, read without changing it (umask(2) can only set it,
// and another thread may be creating files meanwhile).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

}  // namespace

bool OutputTarget::Open(const char* name) {
  Abandon();
  kept_copy_.clear();
  if (!OpenOutputDirectory(name, &name_)) return false;
  FdResult file = OpenOutputFile(name_);
  if (!file.fd && file.error == ENOENT) {
    struct stat entry {};
    const SysResult looked =
        SysResult::Of(::fstatat(name_.directory.get(), name_.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW));
    if (!looked) return looked.error == ENOENT && OpenNewFile();
    if (!S_ISLNK(entry.st_mode)) return false;
    file = CreateThroughLink(name_);  // a dangling link
  }
  if (!file.fd) return false;
  target_fd_ = std::move(file.fd);
  return OpenExisting();
}

// The name is looked at once more, without following it: a link leaves the
// target to the kernel; a plain name must be the file just opened.
bool OutputTarget::OpenExisting() {
  if (::fstat(target_fd_.get(), &target_info_) != 0) return false;
  if (!S_ISREG(target_info_.st_mode)) {
    route_ = Route::Direct;
    return true;
  }
  struct stat entry {};
  if (::fstatat(name_.directory.get(), name_.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return false;
  through_link_ = S_ISLNK(entry.st_mode);
  if (!through_link_ && !SameFile(entry, target_info_)) return false;  // replaced in between
  if (!through_link_ && OpenReplacement()) return true;
  return OpenInPlaceCopy();
}

// Created with the mode any new file gets here (the umask, or the
// directory's default ACL), then closed to others while it fills; the mode
// comes back just before the file gets its name. A named fallback is
// private from the start and takes the umask's mode at the end.
bool OutputTarget::OpenNewFile() {
  if (!temporary_.Create(name_.directory.get(), 0666)) return false;
  struct stat info {};
  if (::fstat(temporary_.fd(), &info) != 0 || ::fchmod(temporary_.fd(), kPrivate) != 0) {
    temporary_.Discard();
    return false;
  }
  new_file_mode_ = temporary_.has_name() ? 0666 & ~CurrentUmask() : info.st_mode & kPermissionBits;
  copy_directory_text_ = name_.directory_text;
  route_ = Route::NewFile;
  return true;
}

// Only root may give a file away, and an attribute this user may not read
// cannot be copied: both need the target written in place. The rest of the
// identity is reproduced at the commit, from what the target is then.
bool OutputTarget::OpenReplacement() {
  if (target_info_.st_nlink != 1 || !RenameAllowed(target_info_)) return false;
  if (DirectoryIsAppendOnly(name_.directory.get())) return false;  // the old file could not go
  const uid_t user = ::geteuid();
  if (user != 0 && user != target_info_.st_uid) return false;
  if (!FileIdentity::Read(target_fd_.get())) return false;
  if (!temporary_.Create(name_.directory.get(), kPrivate)) return false;
  copy_directory_text_ = name_.directory_text;
  route_ = Route::Replace;
  return true;
}

// In a sticky directory (/tmp) only the file's owner, the directory's owner
// and root may rename over a file, however writable the file is.
bool OutputTarget::RenameAllowed(const struct stat& target_info) const {
  struct stat directory {};
  if (::fstat(name_.directory.get(), &directory) != 0) return false;
  if ((directory.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  return user == 0 || user == target_info.st_uid || user == directory.st_uid;
}

// The converted copy lives beside the target where the directory may be
// written and its names removed again, else in $TMPDIR or /tmp; it is
// private to this user throughout.
bool OutputTarget::OpenInPlaceCopy() {
  if (!DirectoryIsAppendOnly(name_.directory.get()) && temporary_.Create(name_.directory.get(), kPrivate)) {
    copy_directory_text_ = name_.directory_text;
    route_ = Route::InPlace;
    return true;
  }
  for (const std::string& place : {TemporaryDirectory(), std::string("/tmp")}) {
    if (temporary_.Create(place, kPrivate)) {
      copy_directory_text_ = place;
      route_ = Route::InPlace;
      return true;
    }
  }
  return false;
}

bool OutputTarget::NameStillRefersToTarget() const {
  struct stat now {};
  const int follow = through_link_ ? 0 : AT_SYMLINK_NOFOLLOW;
  return ::fstatat(name_.directory.get(), name_.base.c_str(), &now, follow) == 0 && S_ISREG(now.st_mode) &&
         SameFile(now, target_info_);
}

std::string OutputTarget::CopyPath(const std::string& name) const {
  const std::string where = PathOfDirectory(temporary_.directory_fd(), copy_directory_text_);
  return (where == "/" ? "" : where) + "/" + name;
}

// A copy that took on part of the target's identity (another owner, the
// target's mode) is this user's and private again before it gets a name.
bool OutputTarget::MakeCopyPrivate() const {
  const int fd = temporary_.fd();
  if (::geteuid() == 0 && ::fchown(fd, 0, ::getegid()) != 0) return false;
  return ::fchmod(fd, kPrivate) == 0;
}

bool OutputTarget::Commit() {
  bool done = false;
  switch (route_) {
    case Route::None:
      break;
    case Route::Direct:
      done = target_fd_.Close();
      break;
    case Route::NewFile:
      done = CommitNewFile();
      break;
    case Route::Replace:
      done = CommitReplacement();
      break;
    case Route::InPlace:
      // A file system without locks (some FUSE) is written unlocked.
      static_cast<void>(LockWholeFile(target_fd_.get()));
      done = CommitInPlace();
      break;
  }
  Abandon();
  return done;
}

// A name that someone made meanwhile is not replaced: it may be a link
// planted to lead the file elsewhere.
bool OutputTarget::CommitNewFile() {
  if (::fchmod(temporary_.fd(), new_file_mode_) != 0 || !FlushCopy()) return false;
  SysResult linked;
  {
    const DeferInterrupts whole_step;
    linked = temporary_.Link(name_.directory.get(), name_.base);
  }
  if (!linked) return linked.error == EEXIST && MakeCopyPrivate() && KeepCopy();
  return FlushNames(name_.directory.get());
}

// The identity is read again now: a mode, an owner, an attribute or a link
// changed while the conversion ran is what the new file must match. What
// stops the rename sends the converted bytes, complete, in place instead.
bool OutputTarget::CommitReplacement() {
  static_cast<void>(LockWholeFile(target_fd_.get()));
  if (!NameStillRefersToTarget()) return MakeCopyPrivate() && KeepCopy();
  const std::optional<FileIdentity> identity = FileIdentity::Read(target_fd_.get());
  if (!identity || identity->status.st_nlink != 1 || !RenameAllowed(identity->status) ||
      !identity->ReproduceOn(temporary_.fd())) {
    return MakeCopyPrivate() && CommitInPlace();
  }
  if (!FlushCopy()) return false;
  return CommitByRename();
}

// The new file gets a fresh name (linkat cannot replace), then trades places
// with the target in one step: the name the target leaves must hold the very
// file opened at the start before it goes; were it another, the two trade
// back and the converted copy is kept under the fresh name.
bool OutputTarget::CommitByRename() {
  const DeferInterrupts whole_step;
  const int directory = name_.directory.get();
  const std::string fresh = temporary_.LinkFresh(".vesprel-");
  if (fresh.empty()) return MakeCopyPrivate() && CommitInPlace();
  const SysResult exchanged = SysResult::Of(
      ::renameat2(directory, fresh.c_str(), directory, name_.base.c_str(), RENAME_EXCHANGE));
  if (exchanged) {
    struct stat left {};
    if (::fstatat(directory, fresh.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(left, target_info_)) {
      if (::renameat2(directory, fresh.c_str(), directory, name_.base.c_str(), RENAME_EXCHANGE) == 0) {
        kept_copy_ = CopyPath(fresh);
        static_cast<void>(MakeCopyPrivate());  // it took the target's owner and mode
      }
      return false;
    }
    static_cast<void>(::unlinkat(directory, fresh.c_str(), 0));
  } else if (exchanged.error != EINVAL ||
             ::renameat(directory, fresh.c_str(), directory, name_.base.c_str()) != 0) {
    // No exchange on this file system (EINVAL) and no rename either, or a
    // rename refused: in place, with the fresh name as the copy's.
    return MakeCopyPrivate() && CommitInPlace(fresh);
  }
  return FlushNames(directory);
}

// While the target is written over, its old content goes and the new one is
// whole only in the converted copy: the copy has a name and is on the disk,
// with its directory, before the target's first byte changes, so that not
// even a power cut there loses both. Should the writing fail part-way, the
// copy stays under that name. Writing clears a file capability (and, but for
// root, the set-user-ID bits): the identity read before comes back after.
bool OutputTarget::CommitInPlace(const std::string& named_copy) {
  if (!NameStillRefersToTarget()) return KeepCopy(named_copy);
  const std::optional<FileIdentity> identity = FileIdentity::Read(target_fd_.get());
  struct stat converted {};
  if (::fstat(temporary_.fd(), &converted) != 0) return false;
  const DeferInterrupts whole_step;
  const std::string copy = NamedCopy(named_copy);
  if (copy.empty()) return false;
  const int copy_directory = temporary_.directory_fd();
  if (!FlushCopy() || !SyncDirectory(copy_directory)) {
    static_cast<void>(::unlinkat(copy_directory, copy.c_str(), 0));
    return false;
  }
  const InPlaceResult result = WriteOverInPlace(temporary_.fd(), target_fd_.get(), converted.st_size);
  if (result == InPlaceResult::FailedPartWay) {
    kept_copy_ = CopyPath(copy);
    return false;
  }
  static_cast<void>(::unlinkat(copy_directory, copy.c_str(), 0));
  return result == InPlaceResult::Written && (!identity || identity->ReproduceOn(target_fd_.get()));
}

// The converted copy's name beside the output: `named_copy` when it has one
// already, else a fresh one; "" when it can have none.
std::string OutputTarget::NamedCopy(const std::string& named_copy) {
  return named_copy.empty() ? temporary_.LinkFresh(name_.base + ".vesprel-") : named_copy;
}

// The converted bytes could not take the output's place (the name refers to
// another file now, or to none): they stay under a name of their own, named
// even when flushing them fails, since nowhere else holds them.
bool OutputTarget::KeepCopy(const std::string& named_copy) {
  const DeferInterrupts whole_step;
  const std::string copy = NamedCopy(named_copy);
  if (copy.empty()) return false;
  kept_copy_ = CopyPath(copy);
  // Flushed as well as it can be; the failure is reported either way.
  static_cast<void>(SyncFile(temporary_.fd()).ok() && SyncDirectory(temporary_.directory_fd()).ok());
  return false;
}

bool OutputTarget::FlushCopy() const { return copy_on_disk_ || SyncFile(temporary_.fd()).ok(); }

bool OutputTarget::FlushNames(int directory_fd) const {
  return names_flushed_by_caller_ || SyncDirectory(directory_fd).ok();
}

void OutputTarget::Abandon() {
  temporary_.Discard();
  target_fd_.Close();
  route_ = Route::None;
  through_link_ = false;
  name_ = OutputName{};
  copy_directory_text_.clear();
  copy_on_disk_ = false;
}
