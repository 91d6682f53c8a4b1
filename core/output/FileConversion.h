#pragma once
// The conversion of named files: what the program's ProcessFile and the
// vesprel-convert command call.

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "engine/ConversionResult.h"
#include "output/LockedInput.h"
#include "output/OutputTarget.h"
#include "stream/StreamConversion.h"
#include "system/FdIo.h"

// Converts the file `input_name` into the file `output_name`: the number of
// lines, or the failure, whose step says which: open when the input cannot be
// opened (a directory included; the output is then not touched), create when
// the output cannot be created or opened for writing, read when reading
// fails part-way, write when writing fails or the converted text could not
// take the output's place. On any failure an existing output file keeps its
// content, but for an I/O error part-way through writing over it in place.
// Whenever the converted text exists only in a copy that was kept, the
// failure's kept_copy is the copy's path. The failure names the file, its
// role and the system's reason. The two names may name the same file (the same name, or names that
// lead to one file): the output is then the very file read, locked before
// it is read (see ConvertIntoItself). A wait for another program's lock on
// the output lasts at most options.lock_limit.
[[nodiscard]] ConversionOutcome ConvertNamedFiles(const char* input_name, const char* output_name,
                                                  const ConversionOptions& options = {});

// Opens a file to convert: a descriptor, or why not (missing, unreadable, or
// Reason::kIsDirectory: Linux lets a directory open, but it has no bytes to
// convert). With `progress`, waiting for a FIFO's writer ends on a stop
// (Reason::kStopped).
FdResult OpenInputFile(const char* name, const ConversionProgress* progress = nullptr);

// Converts what `input` holds into the file `output_name`, safely as
// ConvertNamedFiles does, and closes `input` before the output replaces the
// target. A failure names the output; one reading the input names it as
// options.names.input says. `input_name`, when given, is the name `input`
// was opened by: the same name as the output binds the output to the input.
[[nodiscard]] ConversionOutcome ConvertIntoNamedFile(UniqueFd input, const char* output_name,
                                                     const ConversionOptions& options = {},
                                                     const char* input_name = nullptr);

// Converts the file read through `input` into itself: `locked` is the same
// file reopened for writing and locked before `input`'s first byte was read
// (LockInputForWriting). It is written through that descriptor, by rename
// or in place as OutputTarget decides; `name` only has to lead to it still,
// through a symbolic link only where `follow_link`. Should the name lead
// elsewhere or the file change meanwhile, nothing is written but the
// converted copy, kept (Reason::kReplaced, kGone, kChanged).
[[nodiscard]] ConversionOutcome ConvertIntoItself(UniqueFd input, LockedInput locked, const char* name,
                                                  bool follow_link, const ConversionOptions& options = {});

// ConvertIntoNamedFile in two steps, for many files flushed to the disk
// together (FileSystemFlush) instead of one at a time: the conversion into
// the copy, then, once a flush covered the copy, the copy taking the target's
// place. The names that Commit makes or changes are left for the caller to
// flush.
class PendingConversion {
 public:
  // Converts into the copy; the target is not touched yet. Closes `input`.
  PendingConversion(UniqueFd input, const char* output_name, const ConversionOptions& options = {});
  // As ConvertIntoItself: `locked` stays locked, held by the target, until
  // Commit has put the new content in place (or the conversion ends).
  PendingConversion(UniqueFd input, LockedInput locked, const char* name, bool follow_link,
                    const ConversionOptions& options = {});
  // The same with the name resolved already (`where`, its directory opened
  // as the caller chose); `name` is the name failures give.
  PendingConversion(UniqueFd input, LockedInput locked, OutputName where, const char* name, bool follow_link,
                    const ConversionOptions& options = {});
  PendingConversion(const PendingConversion&) = delete;
  PendingConversion& operator=(const PendingConversion&) = delete;

  // Without a failure, the copy waits for Commit; a failure is final.
  const ConversionOutcome& outcome() const { return outcome_; }
  // The converted copy, for the flush.
  int copy_fd() const { return output_.fd(); }

  // The new content gets these access and modification times (-k), through
  // descriptors only (see OutputTarget::KeepTimes).
  void KeepTimes(const struct stat& of) { output_.KeepTimes(of.st_atim, of.st_mtim); }

  // The last step of ConvertIntoNamedFile, with its outcome. `copy_on_disk`:
  // a flush covered copy_fd() and WrittenBackWithoutError found no error;
  // else the copy is flushed here first.
  [[nodiscard]] ConversionOutcome Commit(bool copy_on_disk);

 private:
  void Convert(UniqueFd input, LockedInput locked, OutputName where, bool follow_link,
               const ConversionOptions& options);

  std::string output_name_;
  OutputTarget output_;
  ConversionOutcome outcome_;
};
