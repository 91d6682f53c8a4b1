/*
 * Gives the temporary copy its name and its privacy, and preserves it when its bytes cannot
 * replace the output: Keep obtains a name through Name, then stores the path and flushes.
 */
#include "output/ConvertedCopy.h"

#include <unistd.h>

#include "system/InterruptCleanup.h"
#include "system/OwnerAndMode.h"
#include "system/ShortName.h"

std::string ConvertedCopy::PathOf(const std::string& name) const {
  const std::string where = PathOfDirectory(file.directory_fd(), directory_text);
  // The root folder adds no second slash: "/" and "a" give "/a".
  return (where == "/" ? "" : where) + "/" + name;
}

Status ConvertedCopy::MakePrivate() const {
  const int fd = file.fd();
  // Only root may change a file's owner, so other users go straight to the mode.
  if (::geteuid() == 0) {
    if (Status owned = ChangeOwner(fd, 0, ::getegid()); !owned) return owned;
  }
  return ChangeMode(fd, kPrivateMode);
}

Status ConvertedCopy::Flush(bool on_disk) const {
  if (on_disk) return {};
  return SyncFile(file.fd());
}

Result<std::string> ConvertedCopy::Name(const std::string& output_base, const std::string& named) {
  if (!named.empty()) return named;
  if (!beside_output) return file.LinkFresh(".vesprel-");
  return file.LinkFresh(NameWithin(output_base, ".vesprel-", kFreshNameDigits));
}

// Named even when flushing fails, since nowhere else holds the bytes.
Status ConvertedCopy::Keep(Failure why, const std::string& output_base, const std::string& named) {
  const DeferInterrupts whole_step;
  const Result<std::string> copy = Name(output_base, named);
  if (!copy) return why;  // the reason the bytes could not take their place is the one told
  kept = PathOf(*copy);
  // The folder is flushed only after the file's flush succeeded; errors here are dropped.
  if (SyncFile(file.fd())) static_cast<void>(SyncDirectory(file.directory_fd()));
  return why;
}
