#pragma once
// Running vesprel-convert as root or as the ordinary user nobody with the
// supplementary group adm (through setpriv), and a copy of the command that
// nobody can run wherever the build directory lies.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"

struct ActingUser {
  const char* name;
  bool ordinary;

  uid_t uid() const { return ordinary ? 65534 : 0; }
  gid_t supplementary_group() const { return 4; }  // adm
  std::string Prefix() const {
    return ordinary ? "setpriv --reuid=65534 --regid=65534 --groups=4 " : "";
  }
  // Why the user cannot be had here, or "".
  std::string Unavailable() const {
    if (!ordinary) return ::geteuid() == 0 ? "" : "needs root";
    if (::geteuid() != 0 || RunShell(Prefix() + "true").exit_code != 0) return "needs root and setpriv";
    return "";
  }
  // Shown by name in a test's parameters.
  friend void PrintTo(const ActingUser& user, std::ostream* os) { *os << user.name; }
};

inline const ActingUser kRoot{"Root", false};
inline const ActingUser kNobody{"Nobody", true};

class RunnableCommand {
 public:
  explicit RunnableCommand(const std::string& built) : path_(bin_ / "vesprel-convert") {
    std::filesystem::copy_file(built, path_);
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
  }
  const std::string& path() const { return path_; }

 private:
  ScratchDir bin_;
  std::string path_;
};
