#include "output/OutputTarget.h"

#include <fcntl.h>

#include <cerrno>
#include <utility>

#include "output/DirectRoute.h"
#include "output/IdentityKeeping.h"
#include "output/InPlaceRoute.h"
#include "output/NewFileRoute.h"
#include "output/ReplacementRoute.h"
#include "system/FileId.h"

namespace {

// What the name is now, looked at without following it.
Result<struct stat> LookAtName(const OutputName& name) {
  struct stat entry {};
  if (Status looked = StatusOf(::fstatat(name.directory.get(), name.base.c_str(), &entry, AT_SYMLINK_NOFOLLOW)); !looked) {
    return looked.TakeFailure();
  }
  return entry;
}

// A name that is gone now is told so.
Failure AboutName(Failure why) { return why.error == ENOENT ? Failure::Because(Reason::kGone) : why; }

}  // namespace

Status OutputTarget::Open(const char* name, LockPatience patience) {
  Abandon();
  kept_copy_.clear();
  OutputName where;
  if (Status opened = OpenOutputDirectory(name, &where); !opened) return opened;
  FdResult file = OpenOutputFile(where);
  if (!file && file.error() == ENOENT) {
    Result<struct stat> entry = LookAtName(where);
    if (!entry) return entry.error() == ENOENT ? Choose(NewFileRoute::Open(std::move(where))) : entry.TakeFailure();
    if (!S_ISLNK(entry->st_mode)) return Failure::Because(Reason::kReplaced);  // made in between
    file = CreateThroughLink(where);  // a dangling link
  }
  if (!file) return file.TakeFailure();
  ExistingTarget target{.name = std::move(where), .fd = std::move(*file), .patience = std::move(patience)};
  return RouteFor(std::move(target));
}

// Nothing is opened by name: the name is looked at, without following it,
// only to learn whether it is a link (which keeps the target in place) and
// that it leads to the input still.
Status OutputTarget::OpenBound(const char* name, LockedInput input, bool follow_link, LockPatience patience) {
  Abandon();
  kept_copy_.clear();
  OutputName where;
  if (Status opened = OpenOutputDirectory(name, &where); !opened) return opened;
  return OpenBound(std::move(where), std::move(input), follow_link, std::move(patience));
}

Status OutputTarget::OpenBound(OutputName where, LockedInput input, bool follow_link, LockPatience patience) {
  Abandon();
  kept_copy_.clear();
  ExistingTarget target{.name = std::move(where),
                        .fd = std::move(input.writer),
                        .info = input.locked,
                        .bound = true,
                        .locked_state = input.locked,
                        .patience = std::move(patience)};
  Result<struct stat> entry = LookAtName(target.name);
  if (!entry) return AboutName(entry.TakeFailure());
  target.through_link = S_ISLNK(entry->st_mode);
  if (target.through_link && !follow_link) return Failure::Because(Reason::kReplaced);
  if (Status same = target.NameStillRefersToIt(); !same) return same;
  return ChooseForExisting(std::move(target));
}

// The name is looked at once more, without following it: a link leaves the
// target to the kernel; a plain name must be the file just opened. A device
// or pipe is written directly.
Status OutputTarget::RouteFor(ExistingTarget target) {
  if (Status looked = StatusOf(::fstat(target.fd.get(), &target.info)); !looked) return looked;
  if (!S_ISREG(target.info.st_mode)) return Choose(std::unique_ptr<OutputRoute>(new DirectRoute(std::move(target.fd))));
  if (Status keepable = CanPutIdentityBack(target.fd.get(), target.info); !keepable) return keepable;
  Result<struct stat> entry = LookAtName(target.name);
  if (!entry) return AboutName(entry.TakeFailure());
  target.through_link = S_ISLNK(entry->st_mode);
  if (!target.through_link && !SameFile(*entry, target.info)) return Failure::Because(Reason::kReplaced);
  return ChooseForExisting(std::move(target));
}

// An existing file is replaced by an exchange of names where an
// indistinguishable copy can take its place, else written over in place.
Status OutputTarget::ChooseForExisting(ExistingTarget target) {
  if (std::unique_ptr<OutputRoute> replacement = ReplacementRoute::TryOpen(target)) return Choose(std::move(replacement));
  return Choose(InPlaceRoute::Open(std::move(target)));
}

Status OutputTarget::Choose(Result<std::unique_ptr<OutputRoute>> route) {
  if (!route) return route.TakeFailure();
  route_ = std::move(*route);
  return {};
}

Status OutputTarget::Commit() {
  if (!route_) return Failure::System(EBADF);  // nothing opened
  Status done = route_->Commit(settings_);
  kept_copy_ = route_->kept_copy();
  Abandon();
  return done;
}

void OutputTarget::Abandon() {
  route_.reset();
  settings_.copy_on_disk = false;
  settings_.kept_times.reset();
}
