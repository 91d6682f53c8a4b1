#pragma once
// Converts everything readable from one file descriptor into another: the
// whole conversion for standard input and output, and the inner part of the
// conversion of named files.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "stream/BackgroundWriter.h"
#include "stream/ConversionProgress.h"
#include "engine/ConversionResult.h"
#include "engine/LineEndConverter.h"
#include "system/FileLock.h"

// The names a conversion's failures give its two files, as the user named
// them ("standard input" for a stream): a failure is named where it arises.
struct ConversionNames {
  std::string input;
  std::string output;
};

struct ConversionOptions {
  std::size_t block_size = LineEndConverter::kDefaultBlockSize;
  std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory;
  // When given: told of every block read, and asked before each whether to stop.
  ConversionProgress* progress = nullptr;
  // How the writing thread helps the file system with a regular output file
  // (see BackgroundWriter): by what becomes of the output afterwards.
  BackgroundWriter::FileHint output_hint = BackgroundWriter::FileHint::kNone;
  // How long the conversion of a named file waits for another program to
  // release a lock on the output (see FileLock.h), and who is told, on the
  // converting thread, when such a wait begins (the command prints a note;
  // a watcher sees progress->WaitingForLock()).
  std::chrono::milliseconds lock_limit = kDefaultLockLimit;
  std::function<void()> lock_wait_begins{};
  ConversionNames names{};
};

// Reads `input_fd` to its end and writes the converted bytes to `output_fd`.
// The line count, or a failure: reading (the input named as options.names
// says), writing (the output), a stop on request (Reason::kStopped), or
// creating the output when its buffers or its writing thread cannot be had;
// a failure carries the system's reason. Closes neither descriptor.
[[nodiscard]] ConversionOutcome ConvertStream(int input_fd, int output_fd, const ConversionOptions& options = {});
