/*
 * Changes mode or owner through an open descriptor and turns ENOSYS alone into success; EPERM and
 * other errors reach the caller.
 */
#include "system/OwnerAndMode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

Status UnlessUnsupported(Status changed) {
  return changed.error() == ENOSYS ? Status{} : changed;
}

}  // namespace

Status ChangeMode(int fd, mode_t mode) { return UnlessUnsupported(StatusOf(::fchmod(fd, mode))); }

Status ChangeOwner(int fd, uid_t owner, gid_t group) {
  return UnlessUnsupported(StatusOf(::fchown(fd, owner, group)));
}
