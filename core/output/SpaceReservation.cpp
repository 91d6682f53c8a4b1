#include "output/SpaceReservation.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

namespace {

enum class Overwrites { InPlace, InNewBlocks, Unknown };

Overwrites WhereOverwritesGo(int fd) {
  constexpr long kFuse = 0x65735546, kZfs = 0x2fc12fc1, kBcachefs = static_cast<long>(0xca451a4e),
                 kNilfs = 0x3434;
  struct statfs info {};
  if (::fstatfs(fd, &info) != 0) return Overwrites::Unknown;
  const long type = static_cast<long>(info.f_type);
  if (type == kFuse) return Overwrites::Unknown;
  if (type == static_cast<long>(BTRFS_SUPER_MAGIC) || type == kZfs || type == kBcachefs || type == kNilfs) {
    return Overwrites::InNewBlocks;
  }
  return Overwrites::InPlace;
}

bool CannotReserve(const Status& reserved) {
  return reserved.error() == EOPNOTSUPP || reserved.error() == ENOSYS;
}

// What an ordinary writer may still use holds `size` bytes: root's share is
// kept for the system, and on some file systems (btrfs) it is not even there.
Status FreeRoomFor(int fd, off_t size) {
  struct statvfs info {};
  if (::fstatvfs(fd, &info) != 0) return Failure::FromErrno();
  const unsigned long long room = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return room >= static_cast<unsigned long long>(size) ? Status{} : Failure::System(ENOSPC);
}

// The blocks the old content holds are written over where they are: only
// what lies past them is reserved (some file systems, XFS, want room for a
// whole range asked for even where it is allocated already). A file with
// holes, which writing fills, is reserved from its start.
Status ReserveInside(int fd, off_t size, off_t old_size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure::FromErrno();
  const off_t block = info.st_blksize > 0 ? info.st_blksize : 4096;
  const off_t whole_blocks = old_size / block * block;
  const bool holes = static_cast<off_t>(info.st_blocks) * 512 < whole_blocks;
  const off_t from = holes ? 0 : std::min(whole_blocks, size);
  if (from == size) return {};
  return StatusOf(::fallocate(fd, FALLOC_FL_KEEP_SIZE, from, size - from));
}

// Past the end, from the first whole block after it.
Status ReservePastTheEnd(int fd, off_t size, off_t old_size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure::FromErrno();
  const off_t block = info.st_blksize > 0 ? info.st_blksize : 4096;
  const off_t start = (old_size + block - 1) / block * block;
  return StatusOf(::fallocate(fd, FALLOC_FL_KEEP_SIZE, start, size));
}

}  // namespace

SpaceReservation ReserveRoomFor(int target_fd, off_t size, off_t old_size) {
  if (size == 0) return {};
  switch (WhereOverwritesGo(target_fd)) {
    case Overwrites::InPlace: {
      const Status reserved = ReserveInside(target_fd, size, old_size);
      return {CannotReserve(reserved) ? FreeRoomFor(target_fd, size) : reserved};
    }
    case Overwrites::InNewBlocks: {
      const Status reserved = ReservePastTheEnd(target_fd, size, old_size);
      if (CannotReserve(reserved)) return {FreeRoomFor(target_fd, size)};
      return {reserved, true};
    }
    case Overwrites::Unknown:
      break;
  }
  return {FreeRoomFor(target_fd, size)};
}
