#pragma once
// Changing a file's owner and permission bits through its descriptor, where
// a file system that keeps neither (FAT through FUSE, which answers
// ENOSYS) counts as done: its files all have what the mount gives them.

#include <sys/types.h>

#include "system/Failure.h"

Status ChangeMode(int fd, mode_t mode);
// `owner` or `group` as (uid_t)-1 / (gid_t)-1 leave that one alone.
Status ChangeOwner(int fd, uid_t owner, gid_t group);
