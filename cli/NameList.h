#pragma once
// --files0-from=F: file names separated by NUL bytes, as `find -print0` and
// `git ls-files -z` write them; "-" reads standard input.

#include <optional>
#include <string>
#include <vector>

// The names in the list, in order; a last name without its NUL counts too.
// Nothing, with errno set, when the list cannot be opened or read.
[[nodiscard]] std::optional<std::vector<std::string>> ReadNameList(const std::string& list_name);
