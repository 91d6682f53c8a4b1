#pragma once
// One file of vesprel-convert -i or --check, from opening it to its verdict.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ConversionResult.h"
#include "output/FileConversion.h"

struct FileJobSettings {
  bool check = false;      // read only: would the conversion change the file?
  bool force = false;      // files that look binary too
  bool keep_date = false;  // a converted file gets its old times back
};

struct FileVerdict {
  enum class Kind {
    kConverted,       // written through the safe replacement
    kPending,         // -i: converted into a copy that waits for FinishFileJob
    kInForm,          // conversion would change nothing: not written
    kWouldChange,     // --check: conversion would change it
    kSkippedBinary,   // looks binary, and no --force
    kSkippedSpecial,  // a FIFO, device or socket
    kFailed,
  };
  Kind kind = Kind::kFailed;
  std::int64_t line_count = 0;  // kConverted
  ConversionStatus status = ConversionStatus::CannotOpenInput;  // kFailed: which step failed
  Failure failure;              // kFailed: the file and the reason
  std::string kept_copy;        // kFailed: the converted copy kept, if any
  std::uint64_t size = 0;       // the file's size in bytes, as opened
  std::unique_ptr<PendingConversion> pending;  // kPending
  struct stat info {};          // kPending: the file as opened, for -k
};

// Safe to run on many files at once from many threads. A file that -i
// converts ends as kPending: its converted copy is complete, and the file
// itself untouched until FinishFileJob.
[[nodiscard]] FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings);

// The copy of a kPending verdict takes the file's place (see
// PendingConversion::Commit; `copy_on_disk` as there): kConverted or kFailed.
[[nodiscard]] FileVerdict FinishFileJob(const std::string& name, FileVerdict pending, bool copy_on_disk,
                                        const FileJobSettings& settings);
