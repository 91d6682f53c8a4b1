#include "output/InPlaceWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "system/FdIo.h"

namespace {

// Large enough that the copy runs at the disk's speed, small enough to stay a
// fixed, modest amount of memory whatever the file size.
constexpr std::size_t kCopyChunk = 1 << 20;

bool Reserve(int target_fd, off_t size) {
  if (size == 0 || ::fallocate(target_fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
  // A file system that cannot reserve (EOPNOTSUPP) is written all the same.
  return errno == EOPNOTSUPP;
}

bool CopyFromStart(int source_fd, int target_fd, off_t size) {
  const std::unique_ptr<char[]> chunk(new (std::nothrow) char[kCopyChunk]);
  if (!chunk) return false;
  for (off_t offset = 0; offset < size;) {
    const ssize_t got = PreadSome(source_fd, chunk.get(), kCopyChunk, offset);
    if (got <= 0) return false;
    if (!PwriteAll(target_fd, chunk.get(), static_cast<std::size_t>(got), offset)) return false;
    offset += got;
  }
  return true;
}

}  // namespace

InPlaceResult WriteOverInPlace(int source_fd, int target_fd, off_t size) {
  if (!Reserve(target_fd, size)) return InPlaceResult::TargetUntouched;
  if (!CopyFromStart(source_fd, target_fd, size) || ::ftruncate(target_fd, size) != 0 ||
      ::fsync(target_fd) != 0) {
    return InPlaceResult::FailedPartWay;
  }
  return InPlaceResult::Written;
}
