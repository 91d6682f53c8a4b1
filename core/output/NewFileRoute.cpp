#include "output/NewFileRoute.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "output/FileIdentity.h"
#include "system/InterruptCleanup.h"
#include "system/OwnerAndMode.h"

namespace {

// The process's umask, read without changing it (umask(2) can only set it,
// and another thread may be creating files meanwhile).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  return 022;
}

}  // namespace

// Created with the mode any new file gets here (the umask, or the
// directory's default ACL), then closed to others while it fills; the mode
// comes back just before the file gets its name. A named fallback is
// private from the start and takes the umask's mode at the end.
Result<std::unique_ptr<OutputRoute>> NewFileRoute::Open(OutputName name) {
  ConvertedCopy copy;
  if (Status created = copy.file.Create(name.directory.get(), 0666); !created) return created.TakeFailure();
  struct stat info {};
  Status closed = StatusOf(::fstat(copy.file.fd(), &info));
  if (closed) closed = ChangeMode(copy.file.fd(), kPrivateMode);
  if (!closed) return closed.TakeFailure();  // the copy goes with it
  const mode_t mode = copy.file.has_name() ? 0666 & ~CurrentUmask() : info.st_mode & kPermissionBits;
  copy.directory_text = name.directory_text;
  copy.beside_output = true;
  return std::unique_ptr<OutputRoute>(new NewFileRoute(std::move(name), std::move(copy), mode));
}

// A name that someone made meanwhile is not replaced: it may be a link
// planted to lead the file elsewhere.
Status NewFileRoute::Commit(const CommitSettings& settings) {
  if (Status mode = ChangeMode(copy_.file.fd(), new_file_mode_); !mode) return mode;
  if (Status synced = copy_.Flush(settings.copy_on_disk); !synced) return synced;
  Status linked;
  {
    const DeferInterrupts whole_step;
    linked = copy_.file.Link(name_.directory.get(), name_.base);
  }
  if (!linked && linked.error() == EEXIST) {
    if (Status made_private = copy_.MakePrivate(); !made_private) return made_private;
    return copy_.Keep(Failure::Because(Reason::kReplaced), name_.base);
  }
  if (!linked) return linked;
  return settings.FlushNames(name_.directory.get());
}
