#pragma once
// The file a conversion writes to, kept safe: for a regular file (new or
// existing) the bytes go to a new temporary file beside it, created
// exclusively, which replaces the target only when the whole conversion has
// succeeded; on every failure the temporary file is removed and the target is
// as it was. A symbolic link is followed, so the file it points to is
// replaced and the link stays. A device or pipe (/dev/null, a FIFO) is
// written directly, since it cannot be replaced.

#include <sys/stat.h>

#include <string>

#include "FdIo.h"

class OutputTarget {
 public:
  OutputTarget() = default;
  ~OutputTarget() { Abandon(); }
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // False when the output cannot be created or written: an empty name, a
  // directory, a missing directory, or an existing file the user may not
  // write (asked of the system, so that it holds for root too). The target
  // itself is not changed here.
  bool Open(const char* name);
  int fd() const { return fd_.get(); }

  // Closes the output and puts it in place, giving it the permission bits
  // (and, for root, the owner) of the file it replaces. False on any error,
  // and then the temporary file is gone and the target untouched.
  bool Commit();
  // Closes the output and removes the temporary file, if any.
  void Abandon();

 private:
  bool OpenTemporaryBeside(const std::string& target);
  bool KeepOwnerAndMode();

  std::string target_;     // symbolic links resolved
  std::string temporary_;  // empty when the target is written directly
  bool replaces_existing_ = false;
  struct stat existing_ {};
  UniqueFd fd_;
};
