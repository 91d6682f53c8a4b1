// The folder a window takes names without a folder in. A window started with
// a file ("Open With" of a file manager, whose own folder may be / or the
// home folder) takes them beside that file; any other in the current folder.
#pragma once

#include <string>

// The whole path of the folder that holds `file` (a relative name is taken
// from the current folder); "" when the current folder has no path to give.
std::string AbsoluteFolderOf(const std::string& file);

// `name` in `folder`: unchanged when it is empty, absolute, or `folder` is ""
// (the current folder).
std::string NameInFolder(const std::string& folder, const std::string& name);
