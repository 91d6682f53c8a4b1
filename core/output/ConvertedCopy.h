#pragma once
// The private temporary file that holds the converted bytes until they take
// the output's place (see TemporaryFile.h), and where it is: beside the
// output, or in $TMPDIR or /tmp where the output's folder holds none.

#include <sys/types.h>

#include <string>

#include "system/Failure.h"
#include "system/TemporaryFile.h"

inline constexpr mode_t kPrivateMode = 0600;

struct ConvertedCopy {
  TemporaryFile file;
  std::string directory_text;  // where it is, for messages
  bool beside_output = false;  // in the output's own folder (not $TMPDIR or /tmp)
  std::string places_tried;    // elsewhere: the folders tried, for messages
  std::string kept;            // the path it was kept under, when the bytes could not take their place

  // The path of `name` in the copy's folder.
  std::string PathOf(const std::string& name) const;
  // A copy that took on part of the target's identity (another owner, the
  // target's mode) is this user's and private again before it gets a name.
  Status MakePrivate() const;
  // Flushed to the disk, unless the caller did (`on_disk`).
  Status Flush(bool on_disk) const;
  // Its name: `named` when it has one already, else a fresh one, made from
  // the output's name `output_base` (cut short to fit) only beside the
  // output: in a folder others can list ($TMPDIR, /tmp) the name tells
  // nothing of the file; the failure of the link when it can have none.
  Result<std::string> Name(const std::string& output_base, const std::string& named = {});
  // The converted bytes could not take the output's place: they stay under
  // a name of their own (kept), flushed as well as they can be; `why` is
  // returned whatever becomes of that.
  Status Keep(Failure why, const std::string& output_base, const std::string& named = {});
};
