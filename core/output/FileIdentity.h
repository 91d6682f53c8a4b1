#pragma once
// What makes a file the one its users know, beyond its content: owner, group,
// permission bits, and extended attributes (POSIX ACLs live in
// "system.posix_acl_access"). A file that replaces another by rename must
// carry all of them, or it is not the same file to its users.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct FileIdentity {
  struct stat status {};
  std::vector<std::pair<std::string, std::string>> attributes;  // name, value

  // The identity of the open file `fd`; nothing when it cannot all be read
  // (a "user." attribute of a file this user may not read, for instance).
  static std::optional<FileIdentity> Read(int fd);

  // Gives the open file `fd` this identity: the owner only for root, the
  // group, the attributes (removing any it has of its own, such as an ACL
  // inherited from the directory), then the permission bits. Changes only
  // what differs. False when any of it cannot be reproduced.
  bool ReproduceOn(int fd) const;
};
