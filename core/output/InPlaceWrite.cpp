#include "output/InPlaceWrite.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "output/RestoreOnFailure.h"
#include "output/SpaceReservation.h"
#include "system/FdIo.h"

namespace {

// Large enough that the copy runs at the disk's speed, small enough to stay a
// fixed, modest amount of memory whatever the file size.
constexpr std::size_t kCopyChunk = 1 << 20;

}  // namespace

// Room for the whole content before the target's first byte changes, with
// the caller's looks before and after; on failure the target is as it was,
// its blocks and times included, unless another program has changed it
// meanwhile: cutting it to its old size would then cut that program's text.

Status MakeRoomInPlace(int target_fd, off_t size, const InPlaceLooks& looks) {
  RestoreOnFailure untouched(target_fd);
  if (!untouched) return untouched.looked();
  if (Status as_found = looks.before_room ? looks.before_room(untouched.before()) : Status{}; !as_found) {
    untouched.Dismiss();
    return as_found;
  }
  SpaceReservation room = ReserveRoomFor(target_fd, size, untouched.size());
  if (!room.result) return std::move(room.result);
  if (room.give_back_before) {
    Status given_back = untouched.GiveBackBlocks();
    if (!given_back) return given_back;
  }
  // The reservation moved the modification time: back, so that only another
  // program's writing moves it from here on.
  untouched.PutBackModificationTime();
  struct stat after_room {};
  if (Status looked = StatusOf(::fstat(target_fd, &after_room)); !looked) return looked;
  Status ready = looks.before_first_byte ? looks.before_first_byte(after_room) : Status{};
  if (ready || TakenByAnother(ready.failure())) untouched.Dismiss();
  return ready;
}

namespace {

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

}  // namespace

Status CopyOverInPlace(int source_fd, int target_fd, off_t size) {
  if (Status copied = CopyFromStart(source_fd, target_fd, size); !copied) return copied;
  if (Status cut = StatusOf(::ftruncate(target_fd, size)); !cut) return cut;
  return SyncFile(target_fd);
}

bool TakenByAnother(const Failure& failure) {
  return failure.reason == Reason::kChanged || failure.reason == Reason::kReplaced || failure.reason == Reason::kGone;
}
