#include "output/OutputTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2
#include <fstream>
#include <optional>

#include "output/FileIdentity.h"
#include "output/IdentityKeeping.h"
#include "output/InPlaceWrite.h"
#include "system/FileLock.h"
#include "system/InodeFlags.h"
#include "system/InterruptCleanup.h"
#include "system/OwnerAndMode.h"
#include "system/ShortName.h"

namespace {

constexpr mode_t kPrivate = 0600;
// Where a copy goes when neither the output's folder nor $TMPDIR holds it.
constexpr char kLastPlace[] = "/tmp";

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

Status OutputTarget::Open(const char* name, LockPatience patience) {
  Abandon();
  kept_copy_.clear();
  patience_ = std::move(patience);
  if (Status opened = OpenOutputDirectory(name, &name_); !opened) return opened;
  FdResult file = OpenOutputFile(name_);
  if (!file && file.error() == ENOENT) {
    struct stat entry {};
    const Status looked =
        StatusOf(::fstatat(name_.directory.get(), name_.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW));
    if (!looked) return looked.error() == ENOENT ? OpenNewFile() : looked;
    if (!S_ISLNK(entry.st_mode)) return Failure::Because(Reason::kReplaced);  // made in between
    file = CreateThroughLink(name_);  // a dangling link
  }
  if (!file) return file.TakeFailure();
  target_fd_ = std::move(*file);
  return OpenExisting();
}

// Nothing is opened by name: the name is looked at, without following it,
// only to learn whether it is a link (which keeps the target in place) and
// that it leads to the input still.
Status OutputTarget::OpenBound(const char* name, LockedInput input, bool follow_link, LockPatience patience) {
  OutputName where;
  if (Status opened = OpenOutputDirectory(name, &where); !opened) {
    Abandon();
    kept_copy_.clear();
    return opened;
  }
  return OpenBound(std::move(where), std::move(input), follow_link, std::move(patience));
}

Status OutputTarget::OpenBound(OutputName where, LockedInput input, bool follow_link, LockPatience patience) {
  Abandon();
  kept_copy_.clear();
  patience_ = std::move(patience);
  name_ = std::move(where);
  target_fd_ = std::move(input.writer);
  target_info_ = input.locked;
  locked_state_ = input.locked;
  bound_ = true;
  struct stat entry {};
  const Status named = StatusOf(::fstatat(name_.directory.get(), name_.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW));
  if (!named) return named.error() == ENOENT ? Failure::Because(Reason::kGone) : named;
  through_link_ = S_ISLNK(entry.st_mode);
  if (through_link_ && !follow_link) return Failure::Because(Reason::kReplaced);
  if (Status same = NameStillRefersToTarget(); !same) return same;
  if (!through_link_ && OpenReplacement()) return {};
  return OpenInPlaceCopy();
}

// The name is looked at once more, without following it: a link leaves the
// target to the kernel; a plain name must be the file just opened.
Status OutputTarget::OpenExisting() {
  if (Status looked = StatusOf(::fstat(target_fd_.get(), &target_info_)); !looked) return looked;
  if (!S_ISREG(target_info_.st_mode)) {
    route_ = Route::Direct;
    return {};
  }
  if (Status keepable = CanPutIdentityBack(target_fd_.get(), target_info_); !keepable) return keepable;
  struct stat entry {};
  const Status named = StatusOf(::fstatat(name_.directory.get(), name_.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW));
  if (!named) return named.error() == ENOENT ? Failure::Because(Reason::kGone) : named;
  through_link_ = S_ISLNK(entry.st_mode);
  if (!through_link_ && !SameFile(entry, target_info_)) return Failure::Because(Reason::kReplaced);
  if (!through_link_ && OpenReplacement()) return {};
  return OpenInPlaceCopy();
}

// Created with the mode any new file gets here (the umask, or the
// directory's default ACL), then closed to others while it fills; the mode
// comes back just before the file gets its name. A named fallback is
// private from the start and takes the umask's mode at the end.
Status OutputTarget::OpenNewFile() {
  if (Status created = temporary_.Create(name_.directory.get(), 0666); !created) return created;
  struct stat info {};
  Status closed = StatusOf(::fstat(temporary_.fd(), &info));
  if (closed) closed = ChangeMode(temporary_.fd(), kPrivate);
  if (!closed) {
    temporary_.Discard();
    return closed;
  }
  new_file_mode_ = temporary_.has_name() ? 0666 & ~CurrentUmask() : info.st_mode & kPermissionBits;
  copy_directory_text_ = name_.directory_text;
  copy_beside_output_ = true;
  route_ = Route::NewFile;
  return {};
}

// Only root may give a file away, and an attribute this user may not read
// cannot be copied: both need the target written in place. The rest of the
// identity is reproduced at the commit, from what the target is then.
bool OutputTarget::OpenReplacement() {
  if (target_info_.st_nlink != 1 || !RenameAllowed(target_info_)) return false;
  if (DirectoryIsAppendOnly(name_.directory.get())) return false;  // the old file could not go
  const uid_t user = ::geteuid();
  if (user != 0 && user != target_info_.st_uid) return false;
  if (!FileIdentity::Read(target_fd_.get()).ok()) return false;  // in place, which reads it again
  if (!temporary_.Create(name_.directory.get(), kPrivate)) return false;
  copy_directory_text_ = name_.directory_text;
  copy_beside_output_ = true;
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
Status OutputTarget::OpenInPlaceCopy() {
  if (!DirectoryIsAppendOnly(name_.directory.get()) && temporary_.Create(name_.directory.get(), kPrivate)) {
    copy_directory_text_ = name_.directory_text;
    copy_beside_output_ = true;
    route_ = Route::InPlace;
    return {};
  }
  copy_places_tried_.clear();
  Status created;
  for (const std::string& place : {TemporaryDirectory(), std::string(kLastPlace)}) {
    if (!copy_places_tried_.empty() && place == copy_directory_text_) continue;
    created = temporary_.Create(place, kPrivate);
    copy_directory_text_ = place;
    copy_places_tried_ += (copy_places_tried_.empty() ? "" : " or ") + ShownPlace(place);
    if (created) {
      route_ = Route::InPlace;
      return {};
    }
  }
  return AboutCopyPlace(created.TakeFailure());
}

// $TMPDIR is named as what it is, beside the folder it names.
std::string OutputTarget::ShownPlace(const std::string& place) {
  return place == TemporaryDirectory() && place != kLastPlace ? "$TMPDIR (" + place + ")" : place;
}

bool OutputTarget::MoveCopyToLastPlace() {
  if (route_ != Route::InPlace || copy_beside_output_ || copy_directory_text_ == kLastPlace) return false;
  temporary_.Discard();
  copy_directory_text_ = kLastPlace;
  copy_places_tried_ += std::string(" or ") + kLastPlace;
  if (temporary_.Create(std::string(kLastPlace), kPrivate)) return true;
  route_ = Route::None;
  return false;
}

Failure OutputTarget::AboutCopyPlace(Failure why) const {
  if (copy_beside_output_ || copy_places_tried_.empty() || why.reason != Reason::kSystem) return why;
  why.reason = Reason::kCopyNotHeld;
  why.place = copy_places_tried_;
  why.role = Role::kTemporaryFolder;
  return why;
}

Status OutputTarget::NameStillRefersToTarget() const { return NameStillRefersToTarget(locked_state_); }

// The name leads to the target still and, where the target is the input,
// the target is as it was in `earlier`.
Status OutputTarget::NameStillRefersToTarget(const struct stat& earlier) const {
  struct stat now {};
  const int follow = through_link_ ? 0 : AT_SYMLINK_NOFOLLOW;
  const Status looked = StatusOf(::fstatat(name_.directory.get(), name_.base.c_str(), &now, follow));
  if (!looked) return looked.error() == ENOENT ? Failure::Because(Reason::kGone) : looked;
  if (!S_ISREG(now.st_mode) || !SameFile(now, target_info_)) return Failure::Because(Reason::kReplaced);
  if (!bound_) return {};
  struct stat target {};
  if (Status looked = StatusOf(::fstat(target_fd_.get(), &target)); !looked) return looked;
  if (!UnchangedSince(earlier, target)) return Failure::Because(Reason::kChanged);
  return {};
}

// After the exchange, the file that left the name must be the target, and
// where the target is the input, its content as it was when locked (the
// exchange moved its change time).
Status OutputTarget::MovedOutAsLocked(const std::string& moved_to) const {
  struct stat left {};
  if (::fstatat(name_.directory.get(), moved_to.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(left, target_info_)) {
    return Failure::Because(Reason::kReplaced);
  }
  if (!bound_) return {};
  struct stat target {};
  if (Status looked = StatusOf(::fstat(target_fd_.get(), &target)); !looked) return looked;
  if (!ContentUnchangedSince(locked_state_, target)) return Failure::Because(Reason::kChanged);
  return {};
}

Status OutputTarget::PutKeptTimes(int fd) const {
  if (!kept_times_) return {};
  return StatusOf(::futimens(fd, kept_times_->data()));
}

// Waits for the target's lock as long as the conversion's patience allows
// (the bound input holds it already: taking it again costs nothing). A
// file system that keeps no locks is written unlocked.
Status OutputTarget::LockTarget() const {
  Status locked = LockWholeFile(target_fd_.get(), LockKind::kExclusive, patience_);
  if (!locked && KeepsNoLocks(locked.failure())) return {};
  return locked;
}

std::string OutputTarget::CopyPath(const std::string& name) const {
  const std::string where = PathOfDirectory(temporary_.directory_fd(), copy_directory_text_);
  return (where == "/" ? "" : where) + "/" + name;
}

// A copy that took on part of the target's identity (another owner, the
// target's mode) is this user's and private again before it gets a name.
Status OutputTarget::MakeCopyPrivate() const {
  const int fd = temporary_.fd();
  if (::geteuid() == 0) {
    if (Status owned = ChangeOwner(fd, 0, ::getegid()); !owned) return owned;
  }
  return ChangeMode(fd, kPrivate);
}

Status OutputTarget::Commit() {
  Status done = Failure::System(EBADF);  // nothing opened
  switch (route_) {
    case Route::None:
      break;
    case Route::Direct:
      done = target_fd_.CloseChecked();
      break;
    case Route::NewFile:
      done = CommitNewFile();
      break;
    case Route::Replace:
      done = CommitReplacement();
      break;
    case Route::InPlace:
      done = LockTarget();
      if (done) done = CommitInPlace();
      break;
  }
  Abandon();
  return done;
}

// A name that someone made meanwhile is not replaced: it may be a link
// planted to lead the file elsewhere.
Status OutputTarget::CommitNewFile() {
  if (Status mode = ChangeMode(temporary_.fd(), new_file_mode_); !mode) return mode;
  if (Status synced = FlushCopy(); !synced) return synced;
  Status linked;
  {
    const DeferInterrupts whole_step;
    linked = temporary_.Link(name_.directory.get(), name_.base);
  }
  if (!linked && linked.error() == EEXIST) {
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return KeepCopy(Failure::Because(Reason::kReplaced));
  }
  if (!linked) return linked;
  return FlushNames(name_.directory.get());
}

// The identity is read again now: a mode, an owner, an attribute or a link
// changed while the conversion ran is what the new file must match. What
// stops the rename sends the converted bytes, complete, in place instead.
Status OutputTarget::CommitReplacement() {
  if (Status locked = LockTarget(); !locked) return locked;
  if (Status same = NameStillRefersToTarget(); !same) {
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return KeepCopy(same.TakeFailure());
  }
  // Any of these sends the bytes in place, which reads the identity again
  // and reports what keeps it from being read.
  const Result<FileIdentity> identity = FileIdentity::Read(target_fd_.get());
  if (!identity || identity->status.st_nlink != 1 || !RenameAllowed(identity->status) ||
      !identity->ReproduceOn(temporary_.fd()).ok()) {
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return CommitInPlace();
  }
  if (Status timed = PutKeptTimes(temporary_.fd()); !timed) return timed;
  if (Status synced = FlushCopy(); !synced) return synced;
  return CommitByRename();
}

// The new file gets a fresh name (linkat cannot replace), then trades places
// with the target in one step. That is the last step and the last look
// comes after it (the one before it, after the flush, sees the change time
// too): the file that left the name must be the very file opened
// at the start and, where it is the input, unchanged since it was locked;
// else the two trade back and the converted copy is kept under the fresh
// name.
Status OutputTarget::CommitByRename() {
  const DeferInterrupts whole_step;
  const int directory = name_.directory.get();
  // Once more after the copy's flush, change time included, which the
  // exchange moves.
  if (Status same = NameStillRefersToTarget(); !same) {
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return KeepCopy(same.TakeFailure());
  }
  const Result<std::string> linked = temporary_.LinkFresh(".vesprel-");
  if (!linked) {
    // In place instead, where naming the copy is tried once more and its
    // failure, if any, is the one reported.
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return CommitInPlace();
  }
  const std::string& fresh = *linked;
  const Status exchanged =
      StatusOf(::renameat2(directory, fresh.c_str(), directory, name_.base.c_str(), RENAME_EXCHANGE));
  if (exchanged) {
    if (Status as_locked = MovedOutAsLocked(fresh); !as_locked) {
      if (::renameat2(directory, fresh.c_str(), directory, name_.base.c_str(), RENAME_EXCHANGE) == 0) {
        kept_copy_ = CopyPath(fresh);
        static_cast<void>(MakeCopyPrivate());  // it took the target's owner and mode
      }
      return as_locked.failure().reason == Reason::kChanged ? as_locked : Failure::Because(Reason::kReplaced);
    }
    static_cast<void>(::unlinkat(directory, fresh.c_str(), 0));
  } else if (exchanged.error() != EINVAL ||
             ::renameat(directory, fresh.c_str(), directory, name_.base.c_str()) != 0) {
    // No exchange on this file system (EINVAL) and no rename either, or a
    // rename refused: in place, with the fresh name as the copy's.
    if (Status made_private = MakeCopyPrivate(); !made_private) return made_private;
    return CommitInPlace(fresh);
  }
  return FlushNames(directory);
}

// While the target is written over, its old content goes and the new one is
// whole only in the converted copy: the copy has a name and is on the disk,
// with its directory, before the target's first byte changes, so that not
// even a power cut there loses both. The last look at the target comes
// after that flush, just before the first byte is written: another
// program's change found there keeps the copy under its name, the target
// as that program left it. Should the writing fail part-way, the copy stays
// under that name too. Writing clears a file capability (and, but for root,
// the set-user-ID bits): the identity read before comes back after, and a
// file whose identity could not come back is not written at all.
Status OutputTarget::CommitInPlace(const std::string& named_copy) {
  if (Status same = NameStillRefersToTarget(); !same) return KeepCopy(same.TakeFailure(), named_copy);
  // What the writing takes off comes back from this; a target whose
  // identity cannot be read is not written.
  Result<FileIdentity> identity = FileIdentity::Read(target_fd_.get());
  if (!identity) return identity.TakeFailure();
  struct stat target_now {};
  if (Status looked = StatusOf(::fstat(target_fd_.get(), &target_now)); !looked) return looked;
  if (Status keepable = CanPutIdentityBack(target_fd_.get(), target_now); !keepable) return keepable;
  struct stat converted {};
  if (Status looked = StatusOf(::fstat(temporary_.fd(), &converted)); !looked) return looked;
  const DeferInterrupts whole_step;
  Result<std::string> named = NamedCopy(named_copy);
  if (!named) return named.TakeFailure();  // the copy must have a name before the target changes
  const std::string& copy = *named;
  const int copy_directory = temporary_.directory_fd();
  InPlaceLooks looks;
  looks.before_room = [this](const struct stat& before_room) -> Status {
    if (bound_ && !UnchangedSince(locked_state_, before_room)) return Failure::Because(Reason::kChanged);
    return {};
  };
  looks.before_first_byte = [this, copy_directory](const struct stat& after_room) -> Status {
    Status flushed = FlushCopy();
    if (flushed) flushed = SyncDirectory(copy_directory);
    if (!flushed) return flushed;
    // The size this program never changes: text added even while the room
    // was being reserved shows.
    if (bound_ && after_room.st_size != locked_state_.st_size) return Failure::Because(Reason::kChanged);
    return NameStillRefersToTarget(after_room);
  };
  Status room = MakeRoomInPlace(target_fd_.get(), converted.st_size, looks);
  if (!room && TakenByAnother(room.failure())) return KeepCopy(room.TakeFailure(), copy);
  if (room) {
    if (Status written = CopyOverInPlace(temporary_.fd(), target_fd_.get(), converted.st_size); !written) {
      kept_copy_ = CopyPath(copy);  // the target is damaged: the copy holds the text
      return written;
    }
  }
  static_cast<void>(::unlinkat(copy_directory, copy.c_str(), 0));
  if (!room) return room;
  // The identity taken off by the writing, put back; the system's refusal
  // is the reason told.
  if (Status put_back = identity->ReproduceOn(target_fd_.get()); !put_back) return put_back;
  return PutKeptTimes(target_fd_.get());
}

// The converted copy's name: `named_copy` when it has one already, else a
// fresh one, made from the output's name (cut short to fit) only beside the
// output: in a folder others can list ($TMPDIR, /tmp) the name tells
// nothing of the file; the failure of the link when it can have none.
Result<std::string> OutputTarget::NamedCopy(const std::string& named_copy) {
  if (!named_copy.empty()) return named_copy;
  if (!copy_beside_output_) return temporary_.LinkFresh(".vesprel-");
  return temporary_.LinkFresh(NameWithin(name_.base, ".vesprel-", kFreshNameDigits));
}

// The converted bytes could not take the output's place (the name refers to
// another file now, or to none): they stay under a name of their own, named
// even when flushing them fails, since nowhere else holds them.
Status OutputTarget::KeepCopy(Failure why, const std::string& named_copy) {
  const DeferInterrupts whole_step;
  const Result<std::string> copy = NamedCopy(named_copy);
  if (!copy) return why;  // the reason the bytes could not take their place is the one told
  kept_copy_ = CopyPath(*copy);
  // Flushed as well as it can be; the failure is reported either way.
  if (SyncFile(temporary_.fd())) static_cast<void>(SyncDirectory(temporary_.directory_fd()));
  return why;
}

Status OutputTarget::FlushCopy() const {
  if (copy_on_disk_) return {};
  return SyncFile(temporary_.fd());
}

Status OutputTarget::FlushNames(int directory_fd) const {
  if (names_flushed_by_caller_) return {};
  return SyncDirectory(directory_fd);
}

void OutputTarget::Abandon() {
  temporary_.Discard();
  target_fd_.Close();
  route_ = Route::None;
  through_link_ = false;
  bound_ = false;
  name_ = OutputName{};
  copy_directory_text_.clear();
  copy_beside_output_ = false;
  copy_places_tried_.clear();
  copy_on_disk_ = false;
  kept_times_.reset();
}
