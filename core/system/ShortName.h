#pragma once
// Names made from another name and a few bytes more (the copy kept beside an
// output, a temporary file) must still fit in one directory entry
// (NAME_MAX bytes): the borrowed part is cut short where it would not.

#include <cstddef>
#include <string>

// `stem` followed by `suffix`, with `room` bytes left over for what is
// appended later (a fresh name's digits), in NAME_MAX bytes at most: the
// stem is cut at its end, never inside a UTF-8 character, when the whole
// would be longer.
[[nodiscard]] std::string NameWithin(const std::string& stem, const std::string& suffix, std::size_t room = 0);
