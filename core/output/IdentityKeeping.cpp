/*
 * Weighs an open file's mode bits, owner and capability against the caller's effective user and
 * groups, changing nothing.
 */
#include "output/IdentityKeeping.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace {

bool InGroup(gid_t group) {
  if (::getegid() == group) return true;
  // Size 0 only counts the supplementary groups; the effective group may be missing from them,
  // hence the check above.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == group) return true;
  }
  return false;
}

bool HasCapability(int fd) { return ::fgetxattr(fd, "security.capability", nullptr, 0) >= 0; }

}  // namespace

Status CanPutIdentityBack(int fd, const struct stat& info) {
  const uid_t user = ::geteuid();
  if (user == 0) return {};
  const bool set_user_id_lost = (info.st_mode & S_ISUID) != 0 && info.st_uid != user;
  // For a foreign group, mode 02755 is refused while 02644, without group execute, passes.
  const bool set_group_id_lost =
      (info.st_mode & S_ISGID) != 0 && (info.st_mode & S_IXGRP) != 0 && !InGroup(info.st_gid);
  if (set_user_id_lost || set_group_id_lost || HasCapability(fd)) return Failure::Because(Reason::kUnrestorable);
  return {};
}
