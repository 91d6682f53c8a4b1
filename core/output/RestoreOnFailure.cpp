#include "output/RestoreOnFailure.h"

#include <fcntl.h>
#include <unistd.h>

RestoreOnFailure::RestoreOnFailure(int fd) : fd_(fd), looked_(StatusOf(::fstat(fd, &before_))), known_(looked_.ok()) {}

Status RestoreOnFailure::GiveBackBlocks() const {
  // Cutting a file to its own size frees what was allocated past its end.
  return StatusOf(::ftruncate(fd_, before_.st_size));
}

void RestoreOnFailure::PutBackModificationTime() const {
  if (fd_ < 0 || !known_) return;
  const timespec times[2] = {{0, UTIME_OMIT}, before_.st_mtim};
  static_cast<void>(::futimens(fd_, times));
}

// Best effort: an owner may set any times, another writer only "now", and
// then the times the cut gave stay.
RestoreOnFailure::~RestoreOnFailure() {
  if (fd_ < 0 || !known_) return;
  static_cast<void>(GiveBackBlocks());
  const timespec times[2] = {before_.st_atim, before_.st_mtim};
  static_cast<void>(::futimens(fd_, times));
}
