#include "output/InPlaceWrite.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "output/RestoreOnFailure.h"
#include "output/SpaceReservation.h"
#include "system/FdIo.h"

namespace {

// Large enough that the copy runs at the disk's speed, small enough to stay a
// fixed, modest amount of memory whatever the file size.
constexpr std::size_t kCopyChunk = 1 << 20;

// Room for the whole content before the target's first byte changes; on
// failure the target is as it was, its blocks and times included.
SysResult MakeRoom(int target_fd, off_t size) {
  RestoreOnFailure untouched(target_fd);
  if (!untouched) return SysResult::Failure(errno);
  const SpaceReservation room = ReserveRoomFor(target_fd, size, untouched.size());
  if (!room.result) return room.result;
  if (room.give_back_before) {
    const SysResult given_back = untouched.GiveBackBlocks();
    if (!given_back) return given_back;
  }
  untouched.Dismiss();
  return {};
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
  if (const SysResult room = MakeRoom(target_fd, size); !room) {
    errno = room.error;  // what the command line reports as the reason
    return InPlaceResult::TargetUntouched;
  }
  if (!CopyFromStart(source_fd, target_fd, size) || ::ftruncate(target_fd, size) != 0 ||
      !SyncFile(target_fd)) {
    return InPlaceResult::FailedPartWay;
  }
  return InPlaceResult::Written;
}
