#pragma once
// What became of one file of vesprel-convert -i or --check: one of its kinds,
// each with only what that kind has to tell.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "LineChanges.h"
#include "output/FileConversion.h"
#include "system/Failure.h"

struct FileVerdict {
  // Written through the safe replacement.
  struct Converted {
    std::int64_t line_count = 0;
    LineChanges changes;  // with -v
  };
  // -i: converted into a copy that waits for FinishFileJob.
  struct Pending {
    std::int64_t line_count = 0;
    LineChanges changes;                           // with -v
    std::unique_ptr<PendingConversion> conversion;  // holds the file locked
    struct stat info {};                            // the file as opened, for -k
  };
  // Conversion would change nothing: not written.
  struct InForm {};
  // --check: conversion would change it.
  struct WouldChange {
    LineChanges changes;  // with -v
  };
  // Looks binary, and no --force.
  struct SkippedBinary {};
  // A FIFO, device or socket.
  struct SkippedSpecial {};
  // A symbolic link, and no --follow-symlinks.
  struct SkippedSymbolicLink {
    std::string link;  // the folder part that is a link ("": the name itself)
  };
  // A file that another name of the batch led to first.
  struct SameFile {
    std::size_t same_as = 0;  // the index of the name the file was first reached by
  };
  // The step, the file, the reason and the converted copy kept, if any.
  struct Failed {
    Failure failure;
  };
  using Kind = std::variant<Failed, Converted, Pending, InForm, WouldChange, SkippedBinary, SkippedSpecial,
                            SkippedSymbolicLink, SameFile>;

  Kind kind;
  std::uint64_t size = 0;  // the file's size in bytes, as opened (0 where it was not)
  // --check: the file was claimed, and whether an earlier name has it is
  // for the one who tells the verdicts in order to ask (FileClaims::Outcome).
  bool claim_undecided = false;

  template <typename K>
  bool Is() const {
    return std::holds_alternative<K>(kind);
  }
  template <typename K>
  K* As() {
    return std::get_if<K>(&kind);
  }
  template <typename K>
  const K* As() const {
    return std::get_if<K>(&kind);
  }
};
