#include "system/OwnerAndMode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

SysResult UnlessUnsupported(SysResult changed) {
  return changed.error == ENOSYS ? SysResult{} : changed;
}

}  // namespace

SysResult ChangeMode(int fd, mode_t mode) { return UnlessUnsupported(SysResult::Of(::fchmod(fd, mode))); }

SysResult ChangeOwner(int fd, uid_t owner, gid_t group) {
  return UnlessUnsupported(SysResult::Of(::fchown(fd, owner, group)));
}
