/*
 * Reads and writes inode flags through ioctl(2), and tests a directory's append-only flag by way
 * of ReadInodeFlags.
 */
#include "system/InodeFlags.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include "system/FdIo.h"

Result<unsigned> ReadInodeFlags(int fd) {
  // The kernel transfers an int for this request, although its definition names long.
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return Failure::FromErrno();
  return static_cast<unsigned>(flags);
}

Status WriteInodeFlags(int fd, unsigned flags) {
  int value = static_cast<int>(flags);
  return StatusOf(::ioctl(fd, FS_IOC_SETFLAGS, &value));
}

unsigned FileSystemOwnedFlags() {
  return FS_EXTENT_FL | FS_INLINE_DATA_FL | FS_INDEX_FL | FS_HUGE_FILE_FL | FS_ENCRYPT_FL | FS_VERITY_FL |
         FS_CASEFOLD_FL | FS_NOCOW_FL;
}

bool DirectoryIsAppendOnly(int directory_fd) {
  // A handle (O_PATH) allows no ioctl: "." through it is the same directory.
  const UniqueFd readable(::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!readable) return false;
  const Result<unsigned> flags = ReadInodeFlags(readable.get());
  // False also covers flags that could not be read, so it does not prove that names can be
  // removed.
  return flags && (*flags & FS_APPEND_FL) != 0;
}
