#include "output/FileConversion.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

#include "output/OutputTarget.h"
#include "stream/StoppableOpen.h"
#include "stream/StreamConversion.h"

namespace {

std::string NameOf(const char* name) { return name != nullptr ? name : ""; }

}  // namespace

FdResult OpenInputFile(const char* name, const ConversionProgress* progress) {
  if (name == nullptr) return Failure::System(ENOENT);
  FdResult input = OpenForReadingStoppably(name, O_RDONLY | O_CLOEXEC | O_NOCTTY, progress);
  if (!input) return input;
  struct stat info {};
  if (Status looked = StatusOf(::fstat(input->get(), &info)); !looked) return looked.TakeFailure();
  if (S_ISDIR(info.st_mode)) return Failure::Because(Reason::kIsDirectory);
  ::posix_fadvise(input->get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return input;
}

namespace {

// Everything before the converted bytes take the target's place.
ConversionOutcome ConvertIntoOutput(UniqueFd input, const char* output_name, const ConversionOptions& options,
                                    OutputTarget& output) {
  FdResult fifo_reader = output_name != nullptr ? HoldFifoReader(output_name, options.progress) : UniqueFd();
  // A wait for a FIFO's reader ended by the user: no failure to report.
  if (StopRequested(options.progress) || (!fifo_reader && fifo_reader.failure().stopped())) {
    return ConversionOutcome::Failed(ConversionStatus::Stopped, Failure::Because(Reason::kStopped));
  }
  if (Status opened = output.Open(output_name); !opened) {
    return ConversionOutcome::Failed(ConversionStatus::CannotCreateOutput,
                                     opened.TakeFailure().At(Step::kCreate, NameOf(output_name)));
  }
  if (fifo_reader) fifo_reader->Close();
  // The output is flushed as soon as it is complete: its writing to the disk
  // starts while the rest converts.
  ConversionOptions stream_options = options;
  stream_options.output_hint = BackgroundWriter::FileHint::kStartWriteback;
  ConversionOutcome outcome = ConvertStream(input.get(), output.fd(), stream_options);
  // Closed before the output takes the target's place, which may be this very file.
  input.Close();
  if (outcome.status == ConversionStatus::CannotWriteOutput || outcome.status == ConversionStatus::CannotCreateOutput) {
    outcome.failure.file = NameOf(output_name);
  }
  return outcome;
}

ConversionOutcome CommitOutput(ConversionOutcome outcome, OutputTarget& output, const char* output_name,
                               std::string* kept_copy) {
  if (outcome.status != ConversionStatus::Converted) return outcome;
  if (Status committed = output.Commit(); !committed) {
    if (kept_copy != nullptr) *kept_copy = output.kept_copy();
    return ConversionOutcome::Failed(ConversionStatus::CannotWriteOutput,
                                     committed.TakeFailure().At(Step::kWrite, NameOf(output_name)),
                                     outcome.line_count);
  }
  return outcome;  // OutputTarget's destructor removes the temporary file on failure
}

}  // namespace

ConversionOutcome ConvertIntoNamedFile(UniqueFd input, const char* output_name, const ConversionOptions& options,
                                       std::string* kept_copy) {
  OutputTarget output;
  ConversionOutcome outcome = ConvertIntoOutput(std::move(input), output_name, options, output);
  return CommitOutput(std::move(outcome), output, output_name, kept_copy);
}

PendingConversion::PendingConversion(UniqueFd input, const char* output_name, const ConversionOptions& options)
    : output_name_(NameOf(output_name)) {
  output_.LeaveNameFlushToCaller();
  outcome_ = ConvertIntoOutput(std::move(input), output_name, options, output_);
}

ConversionOutcome PendingConversion::Commit(bool copy_on_disk, std::string* kept_copy) {
  if (copy_on_disk) output_.MarkCopyOnDisk();
  return CommitOutput(outcome_, output_, output_name_.c_str(), kept_copy);
}

ConversionOutcome ConvertNamedFiles(const char* input_name, const char* output_name,
                                    const ConversionOptions& options, std::string* kept_copy) {
  FdResult input = OpenInputFile(input_name, options.progress);
  if (!input) {
    const bool stopped = input.failure().stopped() || StopRequested(options.progress);
    return ConversionOutcome::Failed(stopped ? ConversionStatus::Stopped : ConversionStatus::CannotOpenInput,
                                     input.TakeFailure().At(Step::kOpen, NameOf(input_name)));
  }
  ConversionOutcome outcome = ConvertIntoNamedFile(std::move(*input), output_name, options, kept_copy);
  if (outcome.status == ConversionStatus::CannotReadInput) outcome.failure.file = NameOf(input_name);
  return outcome;
}
