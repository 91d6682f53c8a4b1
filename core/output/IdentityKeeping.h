#pragma once
// Whether this process could give an existing file back, after writing over
// it or replacing it, what either takes away; asked before anything changes,
// so that a conversion is refused rather than leave a file that lost part of
// its identity (or report a failure after changing it):
// - a file capability: writing clears it, and only a privileged process may
//   set one;
// - the set-user-ID bit of a file this user does not own: writing clears it,
//   and only the owner may set it again;
// - the set-group-ID bit (with group execute) of a group this user is not
//   in: writing clears it, and the system drops it again when this user
//   sets it.
// Root keeps such bits when writing and may set all of them.

#include <sys/stat.h>

#include "system/Failure.h"

// For the open file `fd` whose status is `info`: Reason::kUnrestorable when
// it could not.
[[nodiscard]] Status CanPutIdentityBack(int fd, const struct stat& info);
