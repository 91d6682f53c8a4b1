#include "output/FileIdentity.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "system/InodeFlags.h"

namespace {

// Reads a list or a value whose size may change between the two calls. On
// failure `*error` holds the call's error number.
template <typename Fetch>
std::optional<std::string> FetchSized(Fetch fetch, int* error) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = fetch(nullptr, 0);
    if (size < 0) {
      *error = errno;
      return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fetch(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    *error = errno;
    if (*error != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::set<std::string>> AttributeNames(int fd) {
  int error = 0;
  const std::optional<std::string> list =
      FetchSized([fd](char* data, std::size_t size) { return ::flistxattr(fd, data, size); }, &error);
  if (!list) {
    if (error == ENOTSUP) return std::set<std::string>{};
    return std::nullopt;
  }
  std::set<std::string> names;
  for (std::size_t start = 0; start < list->size();) {
    const std::size_t end = list->find('\0', start);
    if (end == std::string::npos) break;
    if (end > start) names.insert(list->substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::optional<std::string> AttributeValue(int fd, const std::string& name) {
  int error = 0;
  return FetchSized(
      [fd, &name](char* data, std::size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); }, &error);
}

bool ReproduceOwnership(int fd, const struct stat& wanted, const struct stat& now) {
  // Only root may give a file away; any user may pick one of its own groups.
  const bool root = ::geteuid() == 0;
  if (!root && now.st_uid != wanted.st_uid) return false;
  if (now.st_uid == wanted.st_uid && now.st_gid == wanted.st_gid) return true;
  return ::fchown(fd, root ? wanted.st_uid : static_cast<uid_t>(-1), wanted.st_gid) == 0;
}

bool ReproduceAttributes(int fd, const std::vector<std::pair<std::string, std::string>>& wanted) {
  const std::optional<std::set<std::string>> present = AttributeNames(fd);
  if (!present) return false;
  std::set<std::string> wanted_names;
  for (const auto& [name, value] : wanted) {
    wanted_names.insert(name);
    if (present->count(name) != 0 && AttributeValue(fd, name) == value) continue;
    if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  for (const std::string& name : *present) {
    if (wanted_names.count(name) == 0 && ::fremovexattr(fd, name.c_str()) != 0) return false;
  }
  return true;
}

// Flags the file system sets by itself are left as they are; a flag the
// user may not set (append-only, immutable: CAP_LINUX_IMMUTABLE) fails here.
bool ReproduceFlags(int fd, const std::optional<unsigned>& wanted) {
  const unsigned owned = FileSystemOwnedFlags();
  Result<unsigned> now = ReadInodeFlags(fd);
  const unsigned wanted_flags = wanted.value_or(0) & ~owned;
  if (!now) return wanted_flags == 0;
  if ((*now & ~owned) == wanted_flags) return true;
  if (!WriteInodeFlags(fd, (*now & owned) | wanted_flags)) return false;
  Result<unsigned> after = ReadInodeFlags(fd);
  return after && (*after & ~owned) == wanted_flags;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::Read(int fd) {
  FileIdentity identity;
  if (::fstat(fd, &identity.status) != 0) return std::nullopt;
  const std::optional<std::set<std::string>> names = AttributeNames(fd);
  if (!names) return std::nullopt;
  for (const std::string& name : *names) {
    std::optional<std::string> value = AttributeValue(fd, name);
    if (!value) return std::nullopt;
    identity.attributes.emplace_back(name, std::move(*value));
  }
  if (Result<unsigned> flags = ReadInodeFlags(fd)) identity.flags = *flags;
  return identity;
}

// Ownership first: changing it clears the set-user-ID bits that the mode
// restores, and the mode last, after an ACL that also sets the group bits.
// The owner of an ordinary user's new file is that user: if the target has
// another owner, the identity cannot be kept.
bool FileIdentity::ReproduceOn(int fd) const {
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !ReproduceOwnership(fd, status, now)) return false;
  if (!ReproduceAttributes(fd, attributes) || !ReproduceFlags(fd, flags)) return false;
  if (::fstat(fd, &now) != 0) return false;
  const mode_t wanted = status.st_mode & kPermissionBits;
  return (now.st_mode & kPermissionBits) == wanted || ::fchmod(fd, wanted) == 0;
}
