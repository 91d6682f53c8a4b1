#pragma once
// Everything a directory holds, to compare in one go: each file's bytes and
// each symbolic link's text ("-> target"), by path relative to the directory.
// Directories themselves are left out; what is in them is not.

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "ScratchFiles.h"

using TreeMap = std::map<std::string, std::string>;

inline std::string LinkTo(const std::string& target) { return "-> " + target; }

inline TreeMap TreeContent(const std::string& top) {
  TreeMap content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    const std::string relative = entry.path().lexically_relative(top).string();
    if (entry.is_symlink()) {
      content[relative] = LinkTo(std::filesystem::read_symlink(entry.path()).string());
    } else if (!entry.is_directory()) {
      content[relative] = ReadFile(entry.path().string());
    }
  }
  return content;
}
