#pragma once
// The path a name leads to when symbolic links in its last component are
// followed, so that writing "through" a link replaces the file it points to.

#include <optional>
#include <string>

// `name` itself when it is not a link (or does not exist); the end of the
// chain of links otherwise, which need not exist yet. Nothing for a loop.
std::optional<std::string> ResolveFinalSymlinks(const std::string& name);

// The directory part of a path: "." when it has none.
std::string DirectoryOf(const std::string& path);
