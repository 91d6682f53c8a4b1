#pragma once
// The files a run of vesprel-convert -i or --check has taken on, by device
// and inode, each with the name it was first reached by: a file that a
// second name leads to (the same name again, "./" before it, a hard link, a
// followed symbolic link) is converted once. Shared by the batch's threads.

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class FileClaims {
 public:
  // Takes the file `file` on for `name`, or gives the name it was taken on
  // for already.
  std::optional<std::string> Claim(const struct stat& file, const std::string& name) {
    const std::lock_guard lock(mutex_);
    const auto [claimed, taken] = names_.try_emplace({file.st_dev, file.st_ino}, name);
    if (taken) return std::nullopt;
    return claimed->second;
  }

 private:
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, std::string> names_;
};
