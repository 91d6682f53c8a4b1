#pragma once
// A file that holds converted bytes before they take their place. Where the
// file system allows it, it has no name at all (O_TMPFILE): nobody can open it
// and it disappears with the process, even after SIGKILL, until Link gives it
// a name. Elsewhere it is an exclusive ".vesprel-..." file, created readable
// and writable by its owner only and registered for removal on an interrupt
// (see InterruptCleanup.h). Every step works relative to the directory it was
// created in, held open, so that renaming that directory's path changes
// nothing.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "system/FdIo.h"

class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() { Discard(); }
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Creates it in the directory `directory_fd` (any descriptor of it, O_PATH
  // included), open for reading and writing. An unnamed file gets `mode` less
  // the umask (or the directory's default ACL); a named one is 0600 whatever
  // `mode` says. `named` skips O_TMPFILE (for tests of the fallback).
  Status Create(int directory_fd, mode_t mode = 0600, bool named = false);
  // The same in the directory at `path`.
  Status Create(const std::string& path, mode_t mode = 0600, bool named = false);

  int fd() const { return fd_.get(); }
  int directory_fd() const { return directory_.get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }
  bool has_name() const { return !name_.empty(); }

  // Gives the file the name `name` in the directory `directory_fd`, which must
  // not exist yet (EEXIST otherwise). A named temporary file is renamed; where
  // the file system can neither rename without replacing nor link (FAT-like
  // file systems through FUSE), the name is looked at first, then renamed to.
  Status Link(int directory_fd, const std::string& name);
  // Gives the file a fresh name that starts with `prefix` in its own
  // directory: the name, or the failure of the link that was refused.
  [[nodiscard]] Result<std::string> LinkFresh(const std::string& prefix);

  // Closes the file and removes its temporary name, if it has one.
  void Discard();

 private:
  Status CreateUnnamed(mode_t mode);
  Status CreateNamed();
  Status RenameToAbsentName(int directory_fd, const std::string& name);
  void ForgetName();

  UniqueFd fd_;
  UniqueFd directory_;     // where it was created
  std::string name_;       // the temporary name of a named file, else ""
  int cleanup_handle_ = -1;
};

// The folder for temporary files that need not stand beside a target:
// $TMPDIR when set, else /tmp. (glibc's tmpfile() ignores $TMPDIR.)
std::string TemporaryDirectory();

// `prefix` followed by kFreshNameDigits random hexadecimal digits.
inline constexpr std::size_t kFreshNameDigits = 12;
std::string FreshName(const std::string& prefix);
