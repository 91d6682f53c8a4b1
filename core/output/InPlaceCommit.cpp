#include "output/InPlaceCommit.h"

#include <sys/stat.h>
#include <unistd.h>

#include "output/FileIdentity.h"
#include "output/IdentityKeeping.h"
#include "output/InPlaceWrite.h"
#include "output/LockedInput.h"
#include "system/InterruptCleanup.h"

namespace {

// The looks on the way: before the room is reserved, the bound input as it
// was locked; before the first byte, the copy on the disk, the size this
// program never changes (text added even while the room was being reserved
// shows) and the name leading to the target still.
InPlaceLooks LooksAt(const ExistingTarget& target, const ConvertedCopy& copy, const CommitSettings& settings) {
  InPlaceLooks looks;
  looks.before_room = [&target](const struct stat& before_room) -> Status {
    if (target.bound && !UnchangedSince(target.locked_state, before_room)) return Failure::Because(Reason::kChanged);
    return {};
  };
  looks.before_first_byte = [&target, &copy, &settings](const struct stat& after_room) -> Status {
    Status flushed = copy.Flush(settings.copy_on_disk);
    if (flushed) flushed = SyncDirectory(copy.file.directory_fd());
    if (!flushed) return flushed;
    if (target.bound && after_room.st_size != target.locked_state.st_size) return Failure::Because(Reason::kChanged);
    return target.NameStillRefersToIt(after_room);
  };
  return looks;
}

}  // namespace

Status CommitInPlace(const ExistingTarget& target, ConvertedCopy& copy, const CommitSettings& settings,
                     const std::string& named_copy) {
  if (Status same = target.NameStillRefersToIt(); !same) return copy.Keep(same.TakeFailure(), target.name.base, named_copy);
  // What the writing takes off comes back from this; a target whose
  // identity cannot be read is not written.
  Result<FileIdentity> identity = FileIdentity::Read(target.fd.get());
  if (!identity) return identity.TakeFailure();
  if (Status keepable = CanPutIdentityBack(target.fd.get(), identity->status); !keepable) return keepable;
  struct stat converted {};
  if (Status looked = StatusOf(::fstat(copy.file.fd(), &converted)); !looked) return looked;
  const DeferInterrupts whole_step;
  Result<std::string> named = copy.Name(target.name.base, named_copy);
  if (!named) return named.TakeFailure();  // the copy must have a name before the target changes
  const std::string& name = *named;
  Status room = MakeRoomInPlace(target.fd.get(), converted.st_size, LooksAt(target, copy, settings));
  if (!room && TakenByAnother(room.failure())) return copy.Keep(room.TakeFailure(), target.name.base, name);
  if (room) {
    if (Status written = CopyOverInPlace(copy.file.fd(), target.fd.get(), converted.st_size); !written) {
      copy.kept = copy.PathOf(name);  // the target is damaged: the copy holds the text
      return written;
    }
  }
  static_cast<void>(::unlinkat(copy.file.directory_fd(), name.c_str(), 0));
  if (!room) return room;
  // The identity taken off by the writing, put back; the system's refusal
  // is the reason told.
  if (Status put_back = identity->ReproduceOn(target.fd.get()); !put_back) return put_back;
  return settings.PutKeptTimes(target.fd.get());
}
