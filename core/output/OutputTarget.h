#pragma once
// The file a conversion writes to, kept safe. The bytes go first to a
// temporary file that nobody else can read and that has no name while it
// fills (see TemporaryFile.h); the target is not touched until the whole
// conversion has succeeded. Then, on the disk before anything depends on it:
// - a new output gets its name (0666 less the umask, as any new file);
// - an existing file is replaced by rename when the new file is
//   indistinguishable from it: one link, a directory that allows the rename,
//   and its owner, group, mode and extended attributes (ACLs included), which
//   the new file takes before its first byte;
// - otherwise the existing file is written over in place, keeping its inode,
//   links and attributes: room reserved first, so a full disk leaves it as it
//   was; while it is written over, the converted copy has a name beside it
//   (or in $TMPDIR), kept should the writing fail part-way;
// - a device or pipe (/dev/null, a FIFO) is written directly, without a flush.
// A symbolic link is followed, so the file it points to is the target.

#include <sys/stat.h>

#include <optional>
#include <string>

#include "system/FdIo.h"
#include "output/FileIdentity.h"
#include "system/TemporaryFile.h"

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
  int fd() const { return route_ == Route::Direct ? direct_.get() : temporary_.fd(); }

  // Puts the converted bytes in place as described above. False on any
  // error; the target is then as it was, unless writing over it in place
  // failed part-way: then kept_copy() names the converted copy that was kept.
  bool Commit();
  // Closes the output and removes the temporary file, if any.
  void Abandon();

  const std::string& kept_copy() const { return kept_copy_; }

 private:
  enum class Route { None, Direct, NewFile, Replace, InPlace };

  bool OpenNewFile();
  bool OpenExisting();
  bool OpenReplacement(const struct stat& target_info);
  bool OpenInPlaceCopy();
  bool RenameAllowed(const struct stat& target_info) const;

  bool CommitNewFile();
  bool CommitReplacement();
  bool CommitInPlace();

  Route route_ = Route::None;
  std::string target_;       // symbolic links resolved
  std::string temporary_directory_;
  UniqueFd direct_;          // a device or pipe
  UniqueFd target_fd_;       // an existing regular target, open for writing
  TemporaryFile temporary_;
  std::optional<FileIdentity> identity_;
  mode_t new_file_mode_ = 0;
  std::string kept_copy_;
};
