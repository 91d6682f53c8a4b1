#include "system/LinkFreeDirectory.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kHandleFlags = O_PATH | O_CLOEXEC;

FdResult OpenWithKernelCheck(const std::string& path, int flags) {
  open_how how{};
  how.flags = static_cast<unsigned>(flags);
  how.resolve = RESOLVE_NO_SYMLINKS;
  return FdOf(static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)));
}

// The parts of `path` up to (not including) the character at `end`.
std::string Leading(const std::string& path, std::size_t end) {
  std::string leading = path.substr(0, end);
  while (leading.size() > 1 && leading.back() == '/') leading.pop_back();
  return leading;
}

// One part at a time: a part opened with O_NOFOLLOW | O_PATH is a handle of
// the link itself when it is one, which fstat then shows.
Result<UniqueFd> WalkWithoutLinks(const std::string& path, std::string* link) {
  const bool absolute = !path.empty() && path[0] == '/';
  FdResult current = FdOf(::open(absolute ? "/" : ".", kHandleFlags | O_DIRECTORY));
  if (!current) return current;
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    FdResult next = FdOf(::openat(current->get(), part.c_str(), kHandleFlags | O_NOFOLLOW));
    if (!next) return next;
    struct stat info {};
    if (Status looked = StatusOf(::fstat(next->get(), &info)); !looked) return looked.TakeFailure();
    if (S_ISLNK(info.st_mode)) {
      *link = Leading(path, end);
      return Failure::System(ELOOP);
    }
    if (!S_ISDIR(info.st_mode)) return Failure::System(ENOTDIR);
    current = std::move(next);
  }
  return current;
}

}  // namespace

Result<UniqueFd> OpenDirectoryWithoutLinks(const std::string& path, std::string* link) {
  link->clear();
  FdResult opened = OpenWithKernelCheck(path, kHandleFlags | O_DIRECTORY);
  // Kernels without openat2 (ENOSYS), or where it is refused (a seccomp
  // filter: EPERM), and the link the kernel met but does not name (ELOOP).
  if (opened || (opened.error() != ENOSYS && opened.error() != EPERM && opened.error() != ELOOP)) return opened;
  return WalkWithoutLinks(path, link);
}

FdResult OpenFileWithoutLinks(const std::string& path, int flags) { return OpenWithKernelCheck(path, flags); }
