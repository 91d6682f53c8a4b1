#pragma once
// A file system mounted on a directory by a shell command for the life of the
// guard; unmounted even when an assertion fails.

#include <filesystem>
#include <string>

#include "RunShell.h"

class Mount {
 public:
  Mount(const std::string& command, const std::string& path) : path_(path) {
    std::filesystem::create_directories(path_);
    mounted_ = RunShell(command).exit_code == 0;
  }
  ~Mount() {
    if (mounted_) RunShell("umount " + path_);
  }
  Mount(const Mount&) = delete;
  Mount& operator=(const Mount&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  std::string path_;
  bool mounted_ = false;
};
