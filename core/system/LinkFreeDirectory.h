#pragma once
// A folder opened by its path without following a symbolic link in any part
// of it: each part is looked up in the folder before it, from the one the
// path starts in (the working folder, or / for an absolute path). The kernel
// does that in one call where it can (openat2 with RESOLVE_NO_SYMLINKS,
// Linux 5.6); elsewhere each part is opened in turn with O_NOFOLLOW. A link
// swapped in for a part at any moment is met, never followed.

#include <string>

#include "system/FdIo.h"

// Opens the folder `path` (an O_PATH handle). Fails with ELOOP and `link`
// naming the parts up to the link where one is in the way; with the
// system's reason otherwise (ENOENT, ENOTDIR, EACCES).
Result<UniqueFd> OpenDirectoryWithoutLinks(const std::string& path, std::string* link);

// Opens the file `path` with `flags` in one call of the kernel's that meets
// a link in any part of the path and fails (ELOOP), never following it.
// Fails with ENOSYS or EPERM where the kernel has no such call or refuses
// it: the caller then takes the folder apart with OpenDirectoryWithoutLinks.
FdResult OpenFileWithoutLinks(const std::string& path, int flags);
