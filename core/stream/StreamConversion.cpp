#include "stream/StreamConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "engine/UnitLineEndConverter.h"
#include "stream/BackgroundWriter.h"
#include "stream/LeadingBytes.h"
#include "system/FdIo.h"

namespace {

// A regular file can be read again where a long blank run stood, instead of
// keeping the run in a temporary file. `already_read` bytes of it were read
// before the first block.
void RereadIfRegularFile(int input_fd, std::size_t already_read, LineEndConverter& converter) {
  struct stat info;
  if (::fstat(input_fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  const off_t offset = ::lseek(input_fd, 0, SEEK_CUR);
  if (offset >= 0) converter.RereadFrom(input_fd, static_cast<std::uint64_t>(offset) - already_read);
}

// The converter is the byte-wise one or the one for 16- and 32-bit units.
// The failure that ended a conversion, named for the file its step is about.
ConversionOutcome Ended(ConversionStatus status, Failure why, const ConversionNames& names, std::int64_t lines) {
  const Step step = StepOf(status);
  const bool about_input = step == Step::kOpen || step == Step::kRead;
  return ConversionOutcome::Failed(std::move(why).At(step, about_input ? names.input : names.output), lines);
}

ConversionOutcome Stopped(std::int64_t lines = 0) {
  return ConversionOutcome::Failed(Failure::Because(Reason::kStopped), lines);
}

template <typename Converter>
ConversionOutcome Pump(int input_fd, const LeadingBytes& leading, Converter& converter, BackgroundWriter& writer,
                       const ConversionOptions& options) {
  ConversionProgress* const progress = options.progress;
  ConversionStatus status = ConversionStatus::Converted;
  bool stopped = false;
  Failure failure;
  std::string_view leading_left = leading.View();
  bool ended = leading.ended;
  for (;;) {
    // The bytes read to tell the text's form begin the first block.
    const std::size_t held = std::min(leading_left.size(), converter.BlockSize());
    std::memcpy(converter.Block(), leading_left.data(), held);
    leading_left.remove_prefix(held);
    std::size_t size = held;
    if (held < converter.BlockSize() && !ended) {
      if (progress && !progress->WaitForInput(input_fd)) {
        stopped = true;
        break;
      }
      Result<std::size_t> got = ReadSome(input_fd, converter.Block() + held, converter.BlockSize() - held);
      if (!got) {
        status = ConversionStatus::CannotReadInput;
        failure = got.TakeFailure();
        break;
      }
      if (progress) progress->AddBytesRead(got.value());
      ended = got.value() == 0;
      size += got.value();
    }
    if (size == 0) break;
    status = converter.ConvertBlock(size, writer);
    if (status != ConversionStatus::Converted) {
      if (status == ConversionStatus::CannotReadInput) failure = converter.TakeFailure();
      break;
    }
  }
  if (status == ConversionStatus::Converted && !stopped) status = converter.Finish(writer);
  Status written = writer.Finish();
  if (stopped || writer.Running()) return Stopped(converter.LineCount());  // a stop ended the wait for the writes
  // The writer's reason also explains a block the converter could not hand over.
  if (!written && (status == ConversionStatus::Converted || status == ConversionStatus::CannotWriteOutput)) {
    status = ConversionStatus::CannotWriteOutput;
    failure = written.TakeFailure();
  }
  if (status == ConversionStatus::Converted) return ConversionOutcome::Converted(converter.LineCount());
  return Ended(status, std::move(failure), options.names, converter.LineCount());
}

template <typename Converter>
ConversionOutcome ConvertWith(Converter& converter, int input_fd, const LeadingBytes& leading, int output_fd,
                              const ConversionOptions& options) {
  auto writer = std::make_unique<BackgroundWriter>(output_fd, converter.MaxOutputPerBlock(), options.output_hint,
                                                   options.progress);
  const ConversionOutcome outcome = Pump(input_fd, leading, converter, *writer, options);
  if (writer->Running()) BackgroundWriter::Abandon(std::move(writer));
  return outcome;
}

}  // namespace

ConversionOutcome ConvertStream(int input_fd, int output_fd, const ConversionOptions& options) {
  if (options.progress) options.progress->MeasureInput(input_fd);
  LeadingBytes leading;
  if (Status read = ReadLeadingBytes(input_fd, options.progress, leading); !read) {
    if (read.failure().stopped()) return Stopped();
    return Ended(ConversionStatus::CannotReadInput, read.TakeFailure(), options.names, 0);
  }
  try {
    if (!leading.form.InBytes()) {
      UnitLineEndConverter converter(leading.form, options.block_size, options.carry_memory);
      return ConvertWith(converter, input_fd, leading, output_fd, options);
    }
    LineEndConverter converter(options.block_size, options.carry_memory);
    RereadIfRegularFile(input_fd, leading.size, converter);
    return ConvertWith(converter, input_fd, leading, output_fd, options);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {  // no thread could be started
  }
  // Only the set-up allocates or starts a thread: without its buffers the
  // output cannot be written at all.
  return Ended(ConversionStatus::CannotCreateOutput, Failure::Because(Reason::kNoMemory), options.names, 0);
}
