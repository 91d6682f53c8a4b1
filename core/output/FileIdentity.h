#pragma once
// What makes a file the one its users know, beyond its content: owner, group,
// permission bits, extended attributes (POSIX ACLs live in
// "system.posix_acl_access", file capabilities in "security.capability") and
// the inode flags (nodump, noatime, sync...). A file that replaces another by
// rename must carry all of them, or it is not the same file to its users;
// a file written over in place may lose some of them (writing clears a
// capability and, for others than root, the set-user-ID bits) and gets them
// back.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "system/Failure.h"

// The bits of st_mode that chmod sets.
inline constexpr mode_t kPermissionBits = 07777;

struct FileIdentity {
  struct stat status {};
  std::vector<std::pair<std::string, std::string>> attributes;  // name, value
  std::optional<unsigned> flags;  // nothing where the file system keeps none

  // The identity of the open file `fd`, or the failure of the call that
  // could not read all of it (a "user." attribute of a file this user may not
  // read, for instance).
  [[nodiscard]] static Result<FileIdentity> Read(int fd);

  // Gives the open file `fd` this identity: the owner only for root, the
  // group, the attributes (removing any it has of its own, such as an ACL
  // inherited from the directory), the inode flags, then the permission
  // bits. Changes only what differs. Fails with the error of the first
  // change the system refused.
  [[nodiscard]] Status ReproduceOn(int fd) const;
};
