#pragma once
// The converted copy written over the existing target in place, keeping its
// inode, links and attributes: the last step of the in-place route, and of a
// replacement that finds, at its commit, that a rename cannot keep the file
// what it is.
//
// While the target is written over, its old content goes and the new one is
// whole only in the converted copy: the copy has a name and is on the disk,
// with its directory, before the target's first byte changes, so that not
// even a power cut there loses both. The last look at the target comes
// after that flush, just before the first byte is written: another
// program's change found there keeps the copy under its name, the target
// as that program left it. Should the writing fail part-way, the copy stays
// under that name too (copy.kept). Writing clears a file capability (and,
// but for root, the set-user-ID bits): the identity read before comes back
// after, and a file whose identity could not come back, or be read, is not
// written at all.

#include <string>

#include "output/ConvertedCopy.h"
#include "output/ExistingTarget.h"
#include "output/OutputRoute.h"

// `named_copy`: the name the copy has already, if any.
[[nodiscard]] Status CommitInPlace(const ExistingTarget& target, ConvertedCopy& copy, const CommitSettings& settings,
                                   const std::string& named_copy = {});
