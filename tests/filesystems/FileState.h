#pragma once
// All a user could tell about a file without the program's help: its bytes,
// owner, group, mode, access and modification times, the room it takes on
// the disk, and its extended attributes (ACLs, a file capability). Two
// snapshots taken before and after a failed conversion must be equal.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "ScratchFiles.h"

struct FileState {
  std::string bytes;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  timespec accessed{};
  timespec modified{};
  blkcnt_t blocks = 0;  // 512-byte blocks allocated, past the end included
  std::vector<std::string> attributes;  // "name=value"

  static FileState Of(const std::string& path) {
    FileState state;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return state;
    if (S_ISREG(info.st_mode)) state.bytes = ReadUnnoticed(path);  // a FIFO would wait for a writer
    state.owner = info.st_uid;
    state.group = info.st_gid;
    state.mode = info.st_mode;
    state.accessed = info.st_atim;
    state.modified = info.st_mtim;
    state.blocks = info.st_blocks;
    char names[4096];
    const ssize_t length = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::string(names + at).size()) + 1) {
      const std::string name(names + at);
      char value[4096];
      const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), value, sizeof value);
      state.attributes.push_back(name + "=" + std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0));
    }
    return state;
  }

  friend bool operator==(const FileState& a, const FileState& b) {
    return a.bytes == b.bytes && a.owner == b.owner && a.group == b.group && a.mode == b.mode &&
           Same(a.accessed, b.accessed) && Same(a.modified, b.modified) && a.blocks == b.blocks &&
           a.attributes == b.attributes;
  }

  // The bytes by their size only: a mismatch of megabytes shows nothing useful.
  friend void PrintTo(const FileState& state, std::ostream* os) {
    *os << "{" << state.bytes.size() << " bytes, " << state.owner << ":" << state.group << " mode " << std::oct
        << state.mode << std::dec << ", accessed " << state.accessed.tv_sec << "." << state.accessed.tv_nsec
        << ", modified " << state.modified.tv_sec << "." << state.modified.tv_nsec << ", " << state.blocks
        << " blocks, " << state.attributes.size() << " attributes}";
  }

 private:
  // Read without touching its access time, which is part of the state.
  static std::string ReadUnnoticed(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOATIME);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes;
    char block[1 << 16];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, got);
    if (fd >= 0) ::close(fd);
    return bytes;
  }
  static bool Same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
};
