#pragma once
// The output's name, resolved once: its directory opened as a handle, and the
// last component looked up in it. Every later step (a temporary file, a link,
// a rename, a look at what the name refers to now) works relative to that
// handle, so that a directory renamed or swapped for a symbolic link
// mid-conversion changes nothing outside the directory first opened.

#include <string>

#include "system/FdIo.h"

struct OutputName {
  UniqueFd directory;          // O_PATH | O_DIRECTORY
  std::string base;            // the last component
  std::string directory_text;  // the directory as the user named it, for messages
};

// Splits `name` and opens its directory: fails for
// an empty name, one that ends in "/", "." or "..", or a directory that
// cannot be opened.
Status OpenOutputDirectory(const char* name, OutputName* opened);
// The same without following a symbolic link in any part of the directory
// (see LinkFreeDirectory.h): where one is in the way, fails with ELOOP and
// `link` names the parts of `name` up to it.
Status OpenOutputDirectoryWithoutLinks(const char* name, OutputName* opened, std::string* link);

// Opens the output for writing through the kernel, which follows a symbolic
// link itself (so that fs.protected_symlinks applies) and reopens what a
// /proc/self/fd name stands for (a deleted file, a memfd). Opens as the
// shell's ">" does (O_CREAT), so that the kernel's protections of sticky
// folders apply, but never creates or truncates anything: a missing name
// fails with ENOENT, and an existing file is only looked at until the commit.
[[nodiscard]] FdResult OpenOutputFile(const OutputName& name);

// Creates, through the kernel's own open, the missing file that the
// symbolic link `name` points to (fs.protected_symlinks applies again).
[[nodiscard]] FdResult CreateThroughLink(const OutputName& name);
