#include "stream/StreamConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <system_error>

#include "stream/BackgroundWriter.h"
#include "system/FdIo.h"

namespace {

// A regular file can be read again where a long blank run stood, instead of
// keeping the run in a temporary file.
void RereadIfRegularFile(int input_fd, LineEndConverter& converter) {
  struct stat info;
  if (::fstat(input_fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const off_t offset = ::lseek(input_fd, 0, SEEK_CUR);
  if (offset >= 0) converter.RereadFrom(input_fd, static_cast<std::uint64_t>(offset));
}

ConversionOutcome Pump(int input_fd, LineEndConverter& converter, BackgroundWriter& writer,
                       ConversionProgress* progress) {
  ConversionStatus status = ConversionStatus::Converted;
  if (progress) progress->MeasureInput(input_fd);
  for (;;) {
    if (progress && !progress->WaitForInput(input_fd)) {
      status = ConversionStatus::Stopped;
      break;
    }
    const ssize_t got = ReadSome(input_fd, converter.Block(), converter.BlockSize());
    if (got == 0) break;
    if (got < 0) {
      status = ConversionStatus::CannotReadInput;
      break;
    }
    if (progress) progress->AddBytesRead(static_cast<std::uint64_t>(got));
    status = converter.ConvertBlock(static_cast<std::size_t>(got), writer);
    if (status != ConversionStatus::Converted) break;
  }
  if (status == ConversionStatus::Converted) status = converter.Finish(writer);
  if (!writer.Finish() && status == ConversionStatus::Converted) {
    status = ConversionStatus::CannotWriteOutput;
  }
  if (writer.Running()) status = ConversionStatus::Stopped;  // a stop ended the wait for the writes
  return {status, converter.LineCount()};
}

}  // namespace

ConversionOutcome ConvertStream(int input_fd, int output_fd, const ConversionOptions& options) {
  try {
    LineEndConverter converter(options.block_size, options.carry_memory);
    RereadIfRegularFile(input_fd, converter);
    auto writer = std::make_unique<BackgroundWriter>(output_fd, converter.MaxOutputPerBlock(), options.output_hint,
                                                     options.progress);
    const ConversionOutcome outcome = Pump(input_fd, converter, *writer, options.progress);
    if (writer->Running()) BackgroundWriter::Abandon(std::move(writer));
    return outcome;
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {  // no thread could be started
  }
  // Only the set-up allocates or starts a thread: without its buffers the
  // output cannot be written at all.
  return {ConversionStatus::CannotCreateOutput, 0};
}
