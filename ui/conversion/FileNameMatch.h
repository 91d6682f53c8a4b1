// File names without regard to letter case, for the input only. The name
// fields show capitals, so a user may type a name in any case; on a file
// system whose names are case-sensitive a typed input name is matched to the
// files that are there, which cannot lose data. A path chosen in a file dialog
// names its file exactly and is not matched; the output never is.
#pragma once

#include <string>

// Matches each component of `name` in turn: exactly when an entry of that name
// exists, otherwise to the one entry of its directory whose name differs only
// in letter case. From the first component that matches no entry, or several
// entries and none exactly, the rest of the name stays as it stands.
std::string MatchFileName(const std::string& name);

// The file that a field's name stands for: the path chosen in the file dialog
// when the field still holds it unchanged, else MatchFileName(name).
std::string FileForFieldName(const std::string& name, const std::string& chosenPath);
