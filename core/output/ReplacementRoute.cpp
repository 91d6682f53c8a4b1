#include "output/ReplacementRoute.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2

#include "output/FileIdentity.h"
#include "output/InPlaceCommit.h"
#include "system/InodeFlags.h"
#include "system/InterruptCleanup.h"

// Only root may give a file away, and an attribute this user may not read
// cannot be copied: both need the target written in place. The rest of the
// identity is reproduced at the commit, from what the target is then.
std::unique_ptr<OutputRoute> ReplacementRoute::TryOpen(ExistingTarget& target) {
  if (target.through_link || target.info.st_nlink != 1 || !target.RenameAllowed(target.info)) return nullptr;
  if (DirectoryIsAppendOnly(target.name.directory.get())) return nullptr;  // the old file could not go
  const uid_t user = ::geteuid();
  if (user != 0 && user != target.info.st_uid) return nullptr;
  if (!FileIdentity::Read(target.fd.get()).ok()) return nullptr;  // in place, which reads it again
  ConvertedCopy copy;
  if (!copy.file.Create(target.name.directory.get(), kPrivateMode)) return nullptr;
  copy.directory_text = target.name.directory_text;
  copy.beside_output = true;
  return std::unique_ptr<OutputRoute>(new ReplacementRoute(std::move(target), std::move(copy)));
}

// The identity is read again now: a mode, an owner, an attribute or a link
// changed while the conversion ran is what the new file must match. Any of
// these sends the bytes in place, which reads the identity again and
// reports what keeps it from being read.
Status ReplacementRoute::Commit(const CommitSettings& settings) {
  if (Status locked = target_.Lock(); !locked) return locked;
  if (Status same = target_.NameStillRefersToIt(); !same) {
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return copy_.Keep(same.TakeFailure(), target_.name.base);
  }
  const Result<FileIdentity> identity = FileIdentity::Read(target_.fd.get());
  if (!identity || identity->status.st_nlink != 1 || !target_.RenameAllowed(identity->status) ||
      !identity->ReproduceOn(copy_.file.fd()).ok()) {
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return CommitInPlace(target_, copy_, settings);
  }
  if (Status timed = settings.PutKeptTimes(copy_.file.fd()); !timed) return timed;
  if (Status synced = copy_.Flush(settings.copy_on_disk); !synced) return synced;
  return ByRename(settings);
}

// The new file gets a fresh name (linkat cannot replace), then trades places
// with the target in one step. That is the last step and the last look
// comes after it (the one before it, after the flush, sees the change time
// too): the file that left the name must be the very file opened at the
// start and, where it is the input, unchanged since it was locked; else the
// two trade back and the converted copy is kept under the fresh name.
Status ReplacementRoute::ByRename(const CommitSettings& settings) {
  const DeferInterrupts whole_step;
  const int directory = target_.name.directory.get();
  const char* const base = target_.name.base.c_str();
  if (Status same = target_.NameStillRefersToIt(); !same) {
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return copy_.Keep(same.TakeFailure(), target_.name.base);
  }
  const Result<std::string> linked = copy_.file.LinkFresh(".vesprel-");
  if (!linked) {
    // In place instead, where naming the copy is tried once more and its
    // failure, if any, is the one reported.
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return CommitInPlace(target_, copy_, settings);
  }
  const std::string& fresh = *linked;
  const Status exchanged = StatusOf(::renameat2(directory, fresh.c_str(), directory, base, RENAME_EXCHANGE));
  if (exchanged) {
    if (Status as_locked = target_.MovedOutAsLocked(fresh); !as_locked) return TradeBack(fresh, std::move(as_locked));
    static_cast<void>(::unlinkat(directory, fresh.c_str(), 0));
  } else if (exchanged.error() != EINVAL || ::renameat(directory, fresh.c_str(), directory, base) != 0) {
    // No exchange on this file system (EINVAL) and no rename either, or a
    // rename refused: in place, with the fresh name as the copy's.
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return CommitInPlace(target_, copy_, settings, fresh);
  }
  return settings.FlushNames(directory);
}

// Another file left the name, or the input changed: the exchange is undone
// and the converted copy kept under the fresh name, private again (it took
// the target's owner and mode).
Status ReplacementRoute::TradeBack(const std::string& fresh, Status why) {
  const int directory = target_.name.directory.get();
  if (::renameat2(directory, fresh.c_str(), directory, target_.name.base.c_str(), RENAME_EXCHANGE) == 0) {
    copy_.kept = copy_.PathOf(fresh);
    static_cast<void>(copy_.MakePrivate());
  }
  return why.failure().reason == Reason::kChanged ? why : Failure::Because(Reason::kReplaced);
}
