#pragma once
// One file of vesprel-convert -i or --check, from opening it to its verdict.

#include <chrono>
#include <cstdint>
#include <string>

#include "FileClaims.h"
#include "engine/ConversionResult.h"
#include "system/FileLock.h"

struct FileJobSettings {
  bool check = false;      // read only: would the conversion change the file?
  bool force = false;      // files that look binary too
  bool keep_date = false;  // a converted file gets its old times back
  bool follow_symlinks = false;  // a symbolic link stands for its target (else it is skipped)
  // How long -i waits for another program to release a lock on a file.
  std::chrono::milliseconds lock_limit = kDefaultLockLimit;
};

struct FileVerdict {
  enum class Kind {
    kConverted,       // written through the safe replacement
    kInForm,          // conversion would change nothing: not written
    kWouldChange,     // --check: conversion would change it
    kSkippedBinary,   // looks binary, and no --force
    kSkippedSpecial,  // a FIFO, device or socket
    kSkippedSymbolicLink,  // a symbolic link, and no --follow-symlinks
    kSameFile,        // a file that another name of the batch led to first
    kFailed,
  };
  Kind kind = Kind::kFailed;
  std::int64_t line_count = 0;  // kConverted
  ConversionStatus status = ConversionStatus::CannotOpenInput;  // kFailed: which step failed
  Failure failure;              // kFailed: the file and the reason
  std::string kept_copy;        // kFailed: the converted copy kept, if any
  std::string same_as;          // kSameFile: the name the file was first reached by
  std::uint64_t size = 0;       // the file's size in bytes, as opened
};

// Safe to run on many files at once from many threads, which share `claims`.
// With -i the file is locked before its first byte is read and stays locked
// until its new content is in place (see output/LockedInput.h); a wait for
// the lock is told on standard error.
[[nodiscard]] FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings, FileClaims& claims);
