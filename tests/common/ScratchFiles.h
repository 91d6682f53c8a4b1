#pragma once
// A fresh directory under /tmp for one test, open to every user (so that a
// test can act as nobody in it) and removed with all it holds afterwards; and
// whole-file reading and writing.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

// The names in the directory `path`.
inline std::set<std::string> EntriesOf(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.insert(entry.path().filename().string());
  return names;
}

class ScratchDir {
 public:
  // Throws when the directory cannot be made or opened to everyone: the test
  // then fails with the reason instead of working somewhere else.
  ScratchDir() {
    char name[] = "/tmp/vesprel-test-XXXXXX";
    if (::mkdtemp(name) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp /tmp");
    path_ = name;
    if (::chmod(path_.c_str(), 0777) != 0) {
      const int error = errno;
      ::rmdir(name);
      throw std::system_error(error, std::generic_category(), "chmod " + path_);
    }
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // The names in the directory, to show that no temporary file was left.
  std::set<std::string> Entries() const { return EntriesOf(path_); }

  // The paths of everything under the directory, at any depth.
  std::set<std::string> Tree() const {
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
      paths.insert(entry.path().string());
    }
    return paths;
  }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
