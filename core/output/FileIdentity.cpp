#include "output/FileIdentity.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "system/InodeFlags.h"
#include "system/OwnerAndMode.h"

namespace {

// Reads a list or a value whose size may change between the two calls: the
// bytes, or the failure of the call that was refused.
template <typename Fetch>
Result<std::string> FetchSized(Fetch fetch) {
  Failure refused = Failure::System(ERANGE);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = fetch(nullptr, 0);
    if (size < 0) return Failure::FromErrno();
    std::string bytes(static_cast<std::size_t>(size), '\0');
    const ssize_t got = fetch(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<std::size_t>(got));
      return bytes;
    }
    refused = Failure::FromErrno();
    if (refused.error != ERANGE) return refused;
  }
  return refused;
}

Result<std::set<std::string>> AttributeNames(int fd) {
  Result<std::string> list = FetchSized([fd](char* data, std::size_t size) { return ::flistxattr(fd, data, size); });
  if (!list) {
    if (list.error() == ENOTSUP || list.error() == ENOSYS) return std::set<std::string>{};  // none kept here
    return list.TakeFailure();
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

Result<std::string> AttributeValue(int fd, const std::string& name) {
  return FetchSized(
      [fd, &name](char* data, std::size_t size) { return ::fgetxattr(fd, name.c_str(), data, size); });
}

Status ReproduceOwnership(int fd, const struct stat& wanted, const struct stat& now) {
  // Only root may give a file away; any user may pick one of its own groups.
  const bool root = ::geteuid() == 0;
  if (!root && now.st_uid != wanted.st_uid) return Failure::System(EPERM);
  if (now.st_uid == wanted.st_uid && now.st_gid == wanted.st_gid) return {};
  return ChangeOwner(fd, root ? wanted.st_uid : static_cast<uid_t>(-1), wanted.st_gid);
}

Status ReproduceAttributes(int fd, const std::vector<std::pair<std::string, std::string>>& wanted) {
  Result<std::set<std::string>> present = AttributeNames(fd);
  if (!present) return present.TakeFailure();
  std::set<std::string> wanted_names;
  for (const auto& [name, value] : wanted) {
    wanted_names.insert(name);
    if (present->count(name) != 0) {
      Result<std::string> held = AttributeValue(fd, name);
      if (held && *held == value) continue;
    }
    if (Status set = StatusOf(::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0)); !set) return set;
  }
  for (const std::string& name : *present) {
    if (wanted_names.count(name) != 0) continue;
    if (Status removed = StatusOf(::fremovexattr(fd, name.c_str())); !removed) return removed;
  }
  return {};
}

// Flags the file system sets by itself are left as they are; a flag the
// user may not set (append-only, immutable: CAP_LINUX_IMMUTABLE) fails here.
// A file system that kept flags but keeps none now refuses with EOPNOTSUPP.
Status ReproduceFlags(int fd, const std::optional<unsigned>& wanted) {
  const unsigned owned = FileSystemOwnedFlags();
  Result<unsigned> now = ReadInodeFlags(fd);
  const unsigned wanted_flags = wanted.value_or(0) & ~owned;
  if (!now) return wanted_flags == 0 ? Status{} : now.TakeFailure();
  if ((*now & ~owned) == wanted_flags) return {};
  if (Status written = WriteInodeFlags(fd, (*now & owned) | wanted_flags); !written) return written;
  Result<unsigned> after = ReadInodeFlags(fd);
  if (!after) return after.TakeFailure();
  return (*after & ~owned) == wanted_flags ? Status{} : Failure::System(EPERM);  // the system dropped one
}

Status ReproduceMode(int fd, mode_t wanted) {
  struct stat now {};
  if (Status looked = StatusOf(::fstat(fd, &now)); !looked) return looked;
  if ((now.st_mode & kPermissionBits) == wanted) return {};
  if (Status changed = ChangeMode(fd, wanted); !changed) return changed;
  if (Status looked = StatusOf(::fstat(fd, &now)); !looked) return looked;
  // The system may drop a set-group-ID bit silently: only the owner of a
  // file in one of its groups may keep it.
  return (now.st_mode & kPermissionBits) == wanted ? Status{} : Failure::System(EPERM);
}

}  // namespace

Result<FileIdentity> FileIdentity::Read(int fd) {
  FileIdentity identity;
  if (Status looked = StatusOf(::fstat(fd, &identity.status)); !looked) return looked.TakeFailure();
  Result<std::set<std::string>> names = AttributeNames(fd);
  if (!names) return names.TakeFailure();
  for (const std::string& name : *names) {
    Result<std::string> value = AttributeValue(fd, name);
    if (!value) return value.TakeFailure();
    identity.attributes.emplace_back(name, std::move(*value));
  }
  if (Result<unsigned> flags = ReadInodeFlags(fd)) identity.flags = *flags;
  return identity;
}

// Ownership first: changing it clears the set-user-ID bits that the mode
// restores, and the mode last, after an ACL that also sets the group bits.
// The mode is read back: the system may drop a set-group-ID bit silently.
// The owner of an ordinary user's new file is that user: if the target has
// another owner, the identity cannot be kept (EPERM, as chown would say).
Status FileIdentity::ReproduceOn(int fd) const {
  struct stat now {};
  if (Status looked = StatusOf(::fstat(fd, &now)); !looked) return looked;
  if (Status owned = ReproduceOwnership(fd, status, now); !owned) return owned;
  if (Status attributes_set = ReproduceAttributes(fd, attributes); !attributes_set) return attributes_set;
  if (Status flagged = ReproduceFlags(fd, flags); !flagged) return flagged;
  return ReproduceMode(fd, status.st_mode & kPermissionBits);
}
