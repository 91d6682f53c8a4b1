#pragma once
// A sysctl set for the life of the guard; the old value is put back
// afterwards, even when an assertion fails.

#include <fstream>
#include <string>

class SysctlSetting {
 public:
  // `name` as under /proc/sys: "fs/protected_regular".
  SysctlSetting(const std::string& name, const std::string& value) : path_("/proc/sys/" + name) {
    std::ifstream(path_) >> old_;
    std::ofstream(path_) << value;
    std::string now;
    std::ifstream(path_) >> now;
    set_ = now == value;
  }
  ~SysctlSetting() {
    if (!old_.empty()) std::ofstream(path_) << old_;
  }
  SysctlSetting(const SysctlSetting&) = delete;
  SysctlSetting& operator=(const SysctlSetting&) = delete;
  bool Set() const { return set_; }

 private:
  std::string path_;
  std::string old_;
  bool set_ = false;
};
