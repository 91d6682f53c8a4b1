#pragma once
// The file a conversion writes to, kept safe. The output's name is resolved
// once (see OutputName.h); from then on everything happens relative to the
// directory first opened and to the file the kernel opened. The bytes go
// first to a temporary file that nobody else can read and that has no name
// while it fills (see TemporaryFile.h); the target is not touched until the
// whole conversion has succeeded. Then, under an exclusive lock on the target
// (a second conversion into the same file waits), the name is checked to
// refer still to the file opened at the start, the target's identity is read
// again, and, on the disk before anything depends on it:
// - a new output gets its name (0666 less the umask, as any new file);
// - an existing file is replaced by rename when the new file is
//   indistinguishable from it: one link, a directory that allows the rename
//   and is not append-only, and its owner, group, mode, extended attributes
//   (ACLs, capabilities) and inode flags, which the new file takes;
// - otherwise the existing file is written over in place, keeping its inode,
//   links and attributes: only once the converted copy has a name of its
//   own (beside it, or in $TMPDIR) and is flushed, and once the room the new
//   content needs is assured, so that a full disk leaves it as it was; the
//   copy is kept should the writing fail part-way;
// - a device or pipe (/dev/null, a FIFO) is written directly, without a flush.
// A symbolic link (or a /proc/self/fd name) is left to the kernel: the file
// it opened through the link is written over in place, and the link stays.
// Should the name no longer refer to the file opened at the start, nothing
// is written there: the converted copy is kept under a name of its own (one
// that tells nothing of the output's outside the output's folder).
// The output may be the input itself, bound to it (OpenBound): then the
// target is the very file read, locked since before it was read, reopened
// through its descriptor and never looked up by name; the name is only
// checked to lead to it still, and the file must be as it was when locked
// until the name changes: the last look comes after every other step, after
// the exchange of names (which is undone should the file have changed), or
// after the copy is flushed, just before the first byte is written over.
// Any other output's lock is waited for at the commit, as long as the
// conversion's patience allows.
// Each of these ways is a route of its own (OutputRoute.h), chosen once when
// the output is opened; this class opens the output, chooses, and hands the
// writing and the commit to the route.

#include <sys/stat.h>

#include <memory>
#include <string>

#include "output/ExistingTarget.h"
#include "output/LockedInput.h"
#include "output/OutputName.h"
#include "output/OutputRoute.h"
#include "system/Failure.h"
#include "system/FileLock.h"
#include "system/FdIo.h"

class OutputTarget {
 public:
  OutputTarget() = default;
  ~OutputTarget() { Abandon(); }
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Fails when the output cannot be created or written: an empty name, a
  // directory, a missing directory, a link the kernel will not follow, or an
  // existing file the user may not write (asked of the system, so that it
  // holds for root too). The target itself is not changed here, but for the
  // missing file a dangling symbolic link points to, which the kernel creates.
  Status Open(const char* name, LockPatience patience = {});
  // The output is the input, read through the descriptor `input` was
  // reopened from. Fails with Reason::kReplaced (or kGone) when `name` no
  // longer leads to that file, a symbolic link counting only where
  // `follow_link`.
  Status OpenBound(const char* name, LockedInput input, bool follow_link, LockPatience patience = {});
  // The same with the name resolved already (its directory opened as the
  // caller chose, without following links, say).
  Status OpenBound(OutputName where, LockedInput input, bool follow_link, LockPatience patience = {});
  int fd() const { return route_ ? route_->fd() : -1; }

  // Puts the converted bytes in place as described above. Fails on any
  // error (Reason::kReplaced or kGone when the name no longer refers to the
  // file opened at the start, kChanged when the bound input was written
  // meanwhile, kLocked when another program held the target's lock too
  // long, kStopped on a stop during that wait); the target is then as it
  // was, unless writing over it in place failed part-way. Whenever the converted bytes could not take the
  // target's place, kept_copy() names the copy that holds them (or is "").
  Status Commit();
  // Closes the output and removes the temporary file, if any.
  void Abandon();

  // For many outputs flushed together (FileSystemFlush): Commit does not
  // flush the names it makes or changes; the caller flushes them after.
  void LeaveNameFlushToCaller() { settings_.names_flushed_by_caller = true; }
  // The caller has flushed the converted copy (fd()) and found it written
  // back without error: Commit does not flush it again. Without this, Commit
  // flushes it itself before the target changes.
  void MarkCopyOnDisk() { settings_.copy_on_disk = true; }
  // The new content keeps these access and modification times: they are set
  // on the converted copy before it takes the name, or on the target through
  // its descriptor once written over in place, never through the name.
  void KeepTimes(const timespec& access, const timespec& modification) {
    settings_.kept_times = std::array<timespec, 2>{access, modification};
  }

  const std::string& kept_copy() const { return kept_copy_; }

  // Where the converted copy could not be written: when it is in $TMPDIR
  // (the output's folder being append-only), it moves, empty again, to
  // /tmp: true when it did and the conversion may run again.
  bool MoveCopyToLastPlace() { return route_ && route_->MoveCopyToLastPlace(); }
  // A system failure writing the copy, told as about the place it is in
  // when that is not the output's folder (Reason::kCopyNotHeld).
  Failure AboutCopyPlace(Failure why) const { return route_ ? route_->AboutCopyPlace(std::move(why)) : why; }

 private:
  Status Choose(Result<std::unique_ptr<OutputRoute>> route);
  Status RouteFor(ExistingTarget target);
  Status ChooseForExisting(ExistingTarget target);

  std::unique_ptr<OutputRoute> route_;
  CommitSettings settings_;
  std::string kept_copy_;
};
