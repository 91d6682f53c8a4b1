#pragma once
// One file of vesprel-convert -i or --check, from opening it to its verdict.

#include <sys/stat.h>

#include <chrono>
#include <string>

#include "ClaimTurn.h"
#include "FileVerdict.h"
#include "LineChanges.h"
#include "engine/ConversionResult.h"
#include "output/FileConversion.h"
#include "system/FileLock.h"

struct FileJobSettings {
  bool check = false;      // read only: would the conversion change the file?
  bool force = false;      // files that look binary too
  bool keep_date = false;  // a converted file gets its old times back
  bool follow_symlinks = false;  // a symbolic link stands for its target (else it is skipped)
  bool locate = false;     // -v: find the lines that change (LineChanges)
  // How long -i waits for another program to release a lock on a file.
  std::chrono::milliseconds lock_limit = kDefaultLockLimit;
};

// Safe to run on many files at once from many threads, whose turns share one
// FileClaims: the file is claimed in `turn`, right after it is opened, and
// with -i the claim is decided before the file is locked; --check, which
// writes nothing, leaves that to whoever tells the verdict.
// With -i the file is locked before its first byte is read and stays locked
// until its new content is in place (see output/LockedInput.h); a wait for
// the lock is told on standard error. A file that -i converts ends as
// Pending: its converted copy is complete, the file itself untouched and
// still locked until FinishFileJob.
[[nodiscard]] FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings, ClaimTurn& turn);

// The copy of a Pending verdict takes the file's place (see
// PendingConversion::Commit; `copy_on_disk` as there), after the checks that
// the name still leads to the locked file and that it did not change since
// it was locked; the lock ends with it: Converted or Failed (the failure
// names the file by the name the job was run for).
[[nodiscard]] FileVerdict FinishFileJob(FileVerdict pending, bool copy_on_disk, const FileJobSettings& settings);
