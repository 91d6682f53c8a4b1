#include "system/FileLock.h"

#include <fcntl.h>

#include <cerrno>

Status LockWholeFile(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start, and l_len 0: to any end
  for (;;) {
    const Status locked = StatusOf(::fcntl(fd, F_OFD_SETLKW, &whole));
    if (locked.error() != EINTR) return locked;
  }
}
