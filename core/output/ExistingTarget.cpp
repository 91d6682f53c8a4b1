/*
 * Checks that a name still leads to the file held open as fd. Device and inode are compared with
 * info, so a different file under the same name is caught. When bound, the descriptor's current
 * state is also compared with an earlier one to catch edits.
 */
#include "output/ExistingTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "output/LockedInput.h"
#include "system/FileId.h"

Status ExistingTarget::NameStillRefersToIt(const struct stat& earlier) const {
  struct stat now {};
  // Where the name was no link, a link put there since is examined itself and fails S_ISREG, even
  // if it leads to the same file.
  const int follow = through_link ? 0 : AT_SYMLINK_NOFOLLOW;
  const Status looked = StatusOf(::fstatat(name.directory.get(), name.base.c_str(), &now, follow));
  if (!looked) return looked.error() == ENOENT ? Failure::Because(Reason::kGone) : looked;
  if (!S_ISREG(now.st_mode) || !SameFile(now, info)) return Failure::Because(Reason::kReplaced);
  if (!bound) return {};
  struct stat target {};
  if (Status looked_at = StatusOf(::fstat(fd.get(), &target)); !looked_at) return looked_at;
  if (!UnchangedSince(earlier, target)) return Failure::Because(Reason::kChanged);
  return {};
}

// The exchange moved the change time: only the content is compared.
Status ExistingTarget::MovedOutAsLocked(const std::string& moved_to) const {
  struct stat left {};
  // Any lookup failure counts as replaced here, ENOENT included.
  if (::fstatat(name.directory.get(), moved_to.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(left, info)) {
    return Failure::Because(Reason::kReplaced);
  }
  if (!bound) return {};
  struct stat target {};
  if (Status looked = StatusOf(::fstat(fd.get(), &target)); !looked) return looked;
  if (!ContentUnchangedSince(locked_state, target)) return Failure::Because(Reason::kChanged);
  return {};
}

// The bound input holds the lock already: taking it again costs nothing.
Status ExistingTarget::Lock() const {
  Status locked = LockWholeFile(fd.get(), LockKind::kExclusive, patience);
  if (!locked && KeepsNoLocks(locked.failure())) return {};
  return locked;
}

bool ExistingTarget::RenameAllowed(const struct stat& as_now) const {
  struct stat directory {};
  if (::fstat(name.directory.get(), &directory) != 0) return false;
  if ((directory.st_mode & S_ISVTX) == 0) return true;
  const uid_t user = ::geteuid();
  // In a root-owned folder of mode 1777, user 1000 passes for its own file but not for user
  // 1001's.
  return user == 0 || user == as_now.st_uid || user == directory.st_uid;
}
