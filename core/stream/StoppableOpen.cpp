#include "stream/StoppableOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "system/FdIo.h"

namespace {

// How often a writer looks again for a FIFO's reader: open(2) cannot wait
// for one without blocking, and the user's stop is seen within this time.
constexpr long kReaderLookNanoseconds = 50L * 1000 * 1000;

bool IsFifo(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

Status MakeBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return Failure::FromErrno();
  return StatusOf(::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK));
}

}  // namespace

FdResult OpenForReadingStoppably(const char* path, int flags, const ConversionProgress* progress) {
  if (progress == nullptr) return FdOf(::open(path, flags));
  // Opened without waiting for a writer; poll(2) then waits for the writer's
  // first bytes (or its going) or for the stop. Until a writer has come, a
  // FIFO opened this way reads as empty, so the wait comes first.
  FdResult fd = FdOf(::open(path, flags | O_NONBLOCK));
  if (!fd) return fd;
  if (IsFifo(fd->get()) && !progress->WaitForInput(fd->get())) return Failure::Because(Reason::kStopped);
  if (Status blocking = MakeBlocking(fd->get()); !blocking) return blocking.TakeFailure();
  return fd;
}

FdResult HoldFifoReader(const char* path, ConversionProgress* progress) {
  struct stat info {};
  if (progress == nullptr || ::stat(path, &info) != 0 || !S_ISFIFO(info.st_mode)) return UniqueFd();
  struct WaitNote {
    ConversionProgress& progress;
    ~WaitNote() { progress.NoteWaitingForReader(false); }
  } note{*progress};
  for (;;) {
    FdResult fd = FdOf(::open(path, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd) return fd;
    if (fd.error() != ENXIO) return UniqueFd();  // not for want of a reader: the real open tells
    if (progress->StopRequested()) return Failure::Because(Reason::kStopped);
    progress->NoteWaitingForReader(true);
    const timespec pause{0, kReaderLookNanoseconds};
    ::nanosleep(&pause, nullptr);
  }
}
