#pragma once
// One file of vesprel-convert -i or --check, from opening it to its verdict.

#include <cstdint>
#include <string>

#include "engine/ConversionResult.h"

struct FileJobSettings {
  bool check = false;      // read only: would the conversion change the file?
  bool force = false;      // files that look binary too
  bool keep_date = false;  // a converted file gets its old times back
};

struct FileVerdict {
  enum class Kind {
    kConverted,       // written through the safe replacement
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
};

// Safe to run on many files at once from many threads.
[[nodiscard]] FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings);
