#pragma once
// A file that holds converted bytes before they take their place. Where the
// file system allows it, it has no name at all (O_TMPFILE): nobody can open it
// and it disappears with the process, even after SIGKILL, until Link gives it
// a name. Elsewhere it is an exclusive ".vesprel-..." file, which an interrupt
// removes (see InterruptCleanup.h). Either way it is readable and writable by
// its owner only, unless asked for otherwise.

#include <sys/types.h>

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

  // Creates it in `directory` with `mode` (less the umask), open for reading
  // and writing. `named` skips O_TMPFILE (for tests of the fallback).
  bool Create(const std::string& directory, mode_t mode = 0600, bool named = false);

  int fd() const { return fd_.get(); }
  explicit operator bool() const { return static_cast<bool>(fd_); }
  bool has_name() const { return !name_.empty(); }

  // Gives the file the name `path`, which must not exist yet; false (errno
  // set) otherwise. A named temporary file is renamed instead.
  bool Link(const std::string& path);
  // Gives the file a fresh name that starts with `prefix`: the name, or "".
  std::string LinkFresh(const std::string& prefix);

  // Closes the file and removes its temporary name, if it has one.
  void Discard();

 private:
  bool CreateUnnamed(const std::string& directory, mode_t mode);
  bool CreateNamed(const std::string& directory, mode_t mode);

  UniqueFd fd_;
  std::string name_;  // the temporary name of a named file, else ""
};

// The folder for temporary files that need not stand beside a target:
// $TMPDIR when set, else /tmp. (glibc's tmpfile() ignores $TMPDIR.)
std::string TemporaryDirectory();

// `prefix` followed by twelve random hexadecimal digits.
std::string FreshName(const std::string& prefix);
