#pragma once
// One way the converted bytes take the output's place (see OutputTarget.h),
// chosen once, when the output is opened, from what the output is and what
// its folder and file system allow: a device or pipe written directly
// (DirectRoute), a new file given its name (NewFileRoute), an existing file
// replaced by an exchange of names (ReplacementRoute), or written over in
// place (InPlaceRoute). Each holds only its own state; its commit puts the
// bytes in place, and going away abandons what was not committed (the
// converted copy, the descriptors).

#include <time.h>

#include <array>
#include <optional>
#include <string>

#include "system/Failure.h"

// What the caller asked of every route's commit.
struct CommitSettings {
  // The access and modification times the new content gets (-k), through
  // descriptors only.
  std::optional<std::array<timespec, 2>> kept_times;
  // Many outputs flushed together (FileSystemFlush): the names the commit
  // makes or changes are left for the caller to flush.
  bool names_flushed_by_caller = false;
  // The caller has flushed the converted copy and found it written back
  // without error: the commit does not flush it again.
  bool copy_on_disk = false;

  Status PutKeptTimes(int fd) const;
  Status FlushNames(int directory_fd) const;
};

class OutputRoute {
 public:
  virtual ~OutputRoute() = default;
  OutputRoute() = default;
  OutputRoute(const OutputRoute&) = delete;
  OutputRoute& operator=(const OutputRoute&) = delete;

  // Where the converted bytes are written.
  virtual int fd() const = 0;
  // Puts them in place, as OutputTarget::Commit says; once.
  [[nodiscard]] virtual Status Commit(const CommitSettings& settings) = 0;
  // The copy that holds the converted bytes when they could not take the
  // target's place ("" when none was kept).
  virtual const std::string& kept_copy() const { return no_copy_; }
  // A copy in $TMPDIR that could not be written moves, empty again, to /tmp:
  // true when it did (the conversion may run again).
  virtual bool MoveCopyToLastPlace() { return false; }
  // A system failure writing the copy, told as about the place it is in when
  // that is not the output's folder (Reason::kCopyNotHeld).
  virtual Failure AboutCopyPlace(Failure why) const { return why; }

 private:
  std::string no_copy_;
};
