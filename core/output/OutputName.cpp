/*
 * Splits an output path at its last slash, opens the directory part once, then opens or creates
 * the last component relative to that handle.
 */
#include "output/OutputName.h"

#include <fcntl.h>

#include <cerrno>

namespace {

constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY;

}  // namespace

Status OpenOutputDirectory(const char* name, OutputName* opened) {
  if (name == nullptr || *name == '\0') return Failure::System(ENOENT);
  const std::string path = name;
  const std::size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return Failure::Because(Reason::kIsDirectory);
  // "a/b.txt" gives "a", "/b.txt" gives "/", and plain "b.txt" gives ".".
  std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  FdResult handle = OpenDirectoryHandle(directory);
  if (!handle) return handle.TakeFailure();
  // Filled only once the directory is open, so a failure leaves `opened` untouched.
  opened->directory = std::move(*handle);
  opened->base = std::move(base);
  opened->directory_text = std::move(directory);
  return {};
}

FdResult OpenOutputFile(const OutputName& name) {
  return FdOf(::openat(name.directory.get(), name.base.c_str(), kWriteFlags));
}

FdResult CreateThroughLink(const OutputName& name) {
  // O_EXCL would fail on the link itself.
  return FdOf(::openat(name.directory.get(), name.base.c_str(), kWriteFlags | O_CREAT, 0666));
}
