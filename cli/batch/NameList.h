#pragma once
// --files0-from=F: file names separated by NUL bytes, as `find -print0` and
// `git ls-files -z` write them; "-" reads standard input.

#include <string>
#include <vector>

#include "system/Failure.h"

// The names in the list, in order; a last name without its NUL counts too.
// Fails when the list cannot be opened or read.
Result<std::vector<std::string>> ReadNameList(const std::string& list_name);

// The NUL-separated records that `fd` holds from its offset to its end.
Result<std::vector<std::string>> ReadNulSeparated(int fd);
