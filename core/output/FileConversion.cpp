#include "output/FileConversion.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "system/FdIo.h"
#include "output/OutputTarget.h"
#include "stream/StoppableOpen.h"
#include "stream/StreamConversion.h"

int OpenInputFile(const char* name, const ConversionProgress* progress) {
  if (name == nullptr) return -1;
  UniqueFd input(OpenForReadingStoppably(name, O_RDONLY | O_CLOEXEC | O_NOCTTY, progress));
  struct stat info {};
  if (!input || ::fstat(input.get(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
  ::posix_fadvise(input.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return input.Release();
}

namespace {

// Everything before the converted bytes take the target's place.
ConversionOutcome ConvertIntoOutput(int input_fd, const char* output_name, const ConversionOptions& options,
                                    OutputTarget& output) {
  UniqueFd input(input_fd);
  UniqueFd fifo_reader(output_name ? HoldFifoReader(output_name, options.progress) : -1);
  // A wait for a FIFO's reader ended by the user: no failure to report.
  if (StopRequested(options.progress)) return {ConversionStatus::Stopped, 0};
  if (!output.Open(output_name)) return {ConversionStatus::CannotCreateOutput, 0};
  fifo_reader.Close();
  // The output is flushed as soon as it is complete: its writing to the disk
  // starts while the rest converts.
  ConversionOptions stream_options = options;
  stream_options.output_hint = BackgroundWriter::FileHint::kStartWriteback;
  const ConversionOutcome outcome = ConvertStream(input.get(), output.fd(), stream_options);
  // Closed before the output takes the target's place, which may be this very file.
  input.Close();
  return outcome;
}

ConversionOutcome CommitOutput(ConversionOutcome outcome, OutputTarget& output, std::string* kept_copy) {
  if (outcome.status == ConversionStatus::Converted && !output.Commit()) {
    outcome.status = ConversionStatus::CannotWriteOutput;
    if (kept_copy != nullptr) *kept_copy = output.kept_copy();
  }
  return outcome;  // OutputTarget's destructor removes the temporary file on failure
}

}  // namespace

ConversionOutcome ConvertIntoNamedFile(int input_fd, const char* output_name,
                                       const ConversionOptions& options, std::string* kept_copy) {
  OutputTarget output;
  return CommitOutput(ConvertIntoOutput(input_fd, output_name, options, output), output, kept_copy);
}

PendingConversion::PendingConversion(int input_fd, const char* output_name, const ConversionOptions& options) {
  output_.LeaveNameFlushToCaller();
  outcome_ = ConvertIntoOutput(input_fd, output_name, options, output_);
}

ConversionOutcome PendingConversion::Commit(bool copy_on_disk, std::string* kept_copy) {
  if (copy_on_disk) output_.MarkCopyOnDisk();
  return CommitOutput(outcome_, output_, kept_copy);
}

ConversionOutcome ConvertNamedFiles(const char* input_name, const char* output_name,
                                    const ConversionOptions& options, std::string* kept_copy) {
  const int input_fd = OpenInputFile(input_name, options.progress);
  if (input_fd < 0) return {StopRequested(options.progress) ? ConversionStatus::Stopped : ConversionStatus::CannotOpenInput, 0};
  return ConvertIntoNamedFile(input_fd, output_name, options, kept_copy);
}
