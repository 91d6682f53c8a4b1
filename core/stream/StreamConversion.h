#pragma once
// Converts everything readable from one file descriptor into another: the
// whole conversion for standard input and output, and the inner part of the
// conversion of named files.

#include <cstddef>

#include "stream/BackgroundWriter.h"
#include "stream/ConversionProgress.h"
#include "engine/ConversionResult.h"
#include "engine/LineEndConverter.h"

struct ConversionOptions {
  std::size_t block_size = LineEndConverter::kDefaultBlockSize;
  std::size_t carry_memory = LineEndConverter::kDefaultCarryMemory;
  // When given: told of every block read, and asked before each whether to stop.
  ConversionProgress* progress = nullptr;
  // How the writing thread helps the file system with a regular output file
  // (see BackgroundWriter): by what becomes of the output afterwards.
  BackgroundWriter::FileHint output_hint = BackgroundWriter::FileHint::kNone;
};

// Reads `input_fd` to its end and writes the converted bytes to `output_fd`.
// Converted, CannotReadInput, CannotWriteOutput, Stopped on request, or CannotCreateOutput when
// its buffers or its writing thread cannot be had; a failure carries the
// system's reason (the file is left for the caller to name). Closes neither
// descriptor.
[[nodiscard]] ConversionOutcome ConvertStream(int input_fd, int output_fd, const ConversionOptions& options = {});
