/*
 * Pumps the input through the converter one block at a time, reading straight into the converter's
 * own buffer, until the input ends or a step fails; the first failure decides the status returned.
 */
#include "StreamConversion.h"

#include "BackgroundWriter.h"
#include "FdIo.h"

ConversionOutcome ConvertStream(int input_fd, int output_fd, const ConversionOptions& options) {
  LineEndConverter converter(options.block_size, options.carry_memory);
  BackgroundWriter writer(output_fd, converter.MaxOutputPerBlock());
  ConversionStatus status = ConversionStatus::Converted;
  for (;;) {
    const ssize_t got = ReadSome(input_fd, converter.Block(), converter.BlockSize());
    if (got == 0) break;
    if (got < 0) {
      status = ConversionStatus::CannotReadInput;
      break;
    }
    if (!converter.ConvertBlock(static_cast<std::size_t>(got), writer)) {
      status = ConversionStatus::CannotWriteOutput;
      break;
    }
  }
  if (status == ConversionStatus::Converted && !converter.Finish(writer)) {
    status = ConversionStatus::CannotWriteOutput;
  }
  // Finish stands left of the && so that it runs on every path, while an earlier failure keeps its
  // status.
  if (!writer.Finish() && status == ConversionStatus::Converted) {
    status = ConversionStatus::CannotWriteOutput;
  }
  return {status, converter.LineCount()};
}
