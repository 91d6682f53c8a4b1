// File names without regard to letter case. The name fields turn letters into
// capitals and the file dialog writes lower case, so on a file system whose
// names are case-sensitive a name is matched to the files that are there.
#pragma once

#include <string>

// Matches each component of `name` in turn: exactly when an entry of that name
// exists, otherwise to the one entry of its directory whose name differs only
// in letter case. From the first component that matches no entry, or several
// entries and none exactly, the rest of the name stays as it stands, so a new
// file is created under the name as it was given.
std::string MatchFileName(const std::string& name);
