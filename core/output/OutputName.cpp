#include "output/OutputName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/FileId.h"
#include "system/LinkFreeDirectory.h"

namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

// A file that the output's open created because the name vanished just
// before: empty, this user's, mode 0, and still at the name.
void RemoveIfMadeHere(const OutputName& name, const struct stat& made) {
  struct stat at_name {};
  if (!S_ISREG(made.st_mode) || made.st_size != 0 || (made.st_mode & 07777) != 0 || made.st_uid != ::geteuid() ||
      ::fstatat(name.directory.get(), name.base.c_str(), &at_name, AT_SYMLINK_NOFOLLOW) != 0 ||
      !SameFile(at_name, made)) {
    return;
  }
  static_cast<void>(::unlinkat(name.directory.get(), name.base.c_str(), 0));
}

}  // namespace

namespace {

// Splits `name` into its directory and last part and opens the directory
// with `open_directory`.
template <typename OpenDirectory>
Status SplitAndOpen(const char* name, OutputName* opened, OpenDirectory open_directory) {
  if (name == nullptr || *name == '\0') return Failure::System(ENOENT);
  const std::string path = name;
  const std::size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return Failure::Because(Reason::kIsDirectory);
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  FdResult handle = open_directory(directory);
  if (!handle) return handle.TakeFailure();
  opened->directory = std::move(*handle);
  opened->base = std::move(base);
  opened->directory_text = std::move(directory);
  return {};
}

}  // namespace

Status OpenOutputDirectory(const char* name, OutputName* opened) {
  return SplitAndOpen(name, opened, [](const std::string& directory) { return OpenDirectoryHandle(directory); });
}

Status OpenOutputDirectoryWithoutLinks(const char* name, OutputName* opened, std::string* link) {
  link->clear();
  return SplitAndOpen(name, opened,
                      [link](const std::string& directory) { return OpenDirectoryWithoutLinks(directory, link); });
}

// What the name refers to is looked at first (O_PATH, which neither waits
// for a FIFO's reader nor creates anything); the real open then has O_CREAT
// without O_EXCL, as the shell's ">" has, so that the kernel's protections
// of shared sticky folders (fs.protected_regular, fs.protected_fifos), which
// act only on such opens, refuse another user's planted file or FIFO.
FdResult OpenOutputFile(const OutputName& name) {
  FdResult found = FdOf(::openat(name.directory.get(), name.base.c_str(), O_PATH | O_CLOEXEC));
  if (!found) return found;
  struct stat before {};
  if (::fstat(found->get(), &before) != 0) return Failure::FromErrno();
  // Mode 0: should the name vanish in between, what this open makes is known as its own.
  FdResult opened = FdOf(::openat(name.directory.get(), name.base.c_str(), kWriteFlags | O_CREAT, 0));
  if (!opened) return opened;
  struct stat after {};
  if (::fstat(opened->get(), &after) != 0) return Failure::FromErrno();
  if (SameFile(after, before)) return opened;
  RemoveIfMadeHere(name, after);
  return Failure::Because(Reason::kReplaced);
}

FdResult CreateThroughLink(const OutputName& name) {
  // O_EXCL would fail on the link itself.
  return FdOf(::openat(name.directory.get(), name.base.c_str(), kWriteFlags | O_CREAT, 0666));
}
