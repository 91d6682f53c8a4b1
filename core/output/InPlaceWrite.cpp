#include "output/InPlaceWrite.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "system/FdIo.h"

namespace {

// Large enough that the copy runs at the disk's speed, small enough to stay a
// fixed, modest amount of memory whatever the file size.
constexpr std::size_t kCopyChunk = 1 << 20;

// File systems whose overwrites go to new blocks (copy-on-write, log
// structured) or pass through to another file system (FUSE): a reservation
// there does not cover writing over what is already allocated.
bool WritesOutOfPlace(int fd) {
  constexpr long kFuse = 0x65735546, kZfs = 0x2fc12fc1, kBcachefs = static_cast<long>(0xca451a4e),
                 kNilfs = 0x3434;
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return true;
  const long type = static_cast<long>(info.f_type);
  return type == static_cast<long>(BTRFS_SUPER_MAGIC) || type == kFuse || type == kZfs ||
         type == kBcachefs || type == kNilfs;
}

// Enough free blocks for all of `size` new bytes (root may use the
// blocks kept back for it).
bool FreeSpaceFor(int fd, off_t size) {
  struct statvfs info {};
  if (::fstatvfs(fd, &info) != 0) return false;
  const unsigned long long free_blocks = ::geteuid() == 0 ? info.f_bfree : info.f_bavail;
  return free_blocks * info.f_frsize >= static_cast<unsigned long long>(size);
}

Status RoomAssured(int target_fd, off_t size) {
  if (size == 0) return {};
  const Status reserved = StatusOf(::fallocate(target_fd, FALLOC_FL_KEEP_SIZE, 0, size));
  if (reserved && !WritesOutOfPlace(target_fd)) return {};
  // ext2 and FUSE cannot reserve at all (EOPNOTSUPP).
  if (!reserved && reserved.error() != EOPNOTSUPP && reserved.error() != ENOSYS) return reserved;
  if (FreeSpaceFor(target_fd, size)) return {};
  return Failure::System(ENOSPC);
}

Status CopyFromStart(int source_fd, int target_fd, off_t size) {
  const std::unique_ptr<char[]> chunk(new (std::nothrow) char[kCopyChunk]);
  if (!chunk) return Failure::Because(Reason::kNoMemory);
  for (off_t offset = 0; offset < size;) {
    Result<std::size_t> got = PreadSome(source_fd, chunk.get(), kCopyChunk, offset);
    if (!got) return got.TakeFailure();
    if (got.value() == 0) return Failure::System(EIO);  // the copy is shorter than it was
    if (Status put = PwriteAll(target_fd, chunk.get(), got.value(), offset); !put) return put;
    offset += static_cast<off_t>(got.value());
  }
  return {};
}

Status CopyOver(int source_fd, int target_fd, off_t size) {
  if (Status copied = CopyFromStart(source_fd, target_fd, size); !copied) return copied;
  if (Status cut = StatusOf(::ftruncate(target_fd, size)); !cut) return cut;
  return SyncFile(target_fd);
}

}  // namespace

InPlaceResult WriteOverInPlace(int source_fd, int target_fd, off_t size) {
  if (Status room = RoomAssured(target_fd, size); !room) return {std::move(room), false};
  Status written = CopyOver(source_fd, target_fd, size);
  const bool part_way = !written;
  return {std::move(written), part_way};
}
