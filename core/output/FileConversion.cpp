#include "output/FileConversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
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

// Whether the output named `output_name` is the regular file open as
// `input_fd`: named as the input was (whatever the name leads to now: a
// link swapped in after the input's open must not send the output
// elsewhere), or leading to the same device and inode.
bool OutputIsInput(int input_fd, const char* input_name, const char* output_name) {
  struct stat input {}, output {};
  if (output_name == nullptr || ::fstat(input_fd, &input) != 0 || !S_ISREG(input.st_mode)) return false;
  if (input_name != nullptr && std::strcmp(input_name, output_name) == 0) return true;
  return ::stat(output_name, &output) == 0 && SameFile(input, output);
}

ConversionStatus StatusOfCommit(const Failure& failure) {
  return failure.stopped() ? ConversionStatus::Stopped : ConversionStatus::CannotWriteOutput;
}

ConversionOutcome CannotCreate(Failure why, const char* output_name) {
  const ConversionStatus status = why.stopped() ? ConversionStatus::Stopped : ConversionStatus::CannotCreateOutput;
  return ConversionOutcome::Failed(status, std::move(why).At(Step::kCreate, NameOf(output_name)));
}

// Opens the output named `output_name`, which is not the input: nothing, or
// why not.
std::optional<ConversionOutcome> OpenOutput(const char* output_name, const ConversionOptions& options, OutputTarget& output) {
  FdResult fifo_reader = output_name != nullptr ? HoldFifoReader(output_name, options.progress) : UniqueFd();
  // A wait for a FIFO's reader ended by the user: no failure to report.
  if (StopRequested(options.progress) || (!fifo_reader && fifo_reader.failure().stopped())) {
    return ConversionOutcome::Failed(ConversionStatus::Stopped, Failure::Because(Reason::kStopped));
  }
  if (Status opened = output.Open(output_name, PatienceFor(options)); !opened) {
    return CannotCreate(opened.TakeFailure(), output_name);
  }
  if (fifo_reader) fifo_reader->Close();
  return std::nullopt;
}

// Everything before the converted bytes take the opened output's place. A
// copy that could not be written in $TMPDIR is written again in /tmp where
// the input can be read again from where it started.
ConversionOutcome ConvertIntoOutput(UniqueFd input, OutputTarget& output, const char* output_name,
                                    const ConversionOptions& options) {
  // The output is flushed as soon as it is complete: its writing to the disk
  // starts while the rest converts.
  ConversionOptions stream_options = options;
  stream_options.output_hint = BackgroundWriter::FileHint::kStartWriteback;
  const off_t start = ::lseek(input.get(), 0, SEEK_CUR);  // -1: a pipe, read once
  ConversionOutcome outcome = ConvertStream(input.get(), output.fd(), stream_options);
  if (outcome.status == ConversionStatus::CannotWriteOutput && start >= 0 && output.MoveCopyToLastPlace() &&
      ::lseek(input.get(), start, SEEK_SET) == start) {
    outcome = ConvertStream(input.get(), output.fd(), stream_options);
  }
  // Closed before the output takes the target's place, which may be this very file.
  input.Close();
  if (outcome.status == ConversionStatus::CannotWriteOutput) outcome.failure = output.AboutCopyPlace(outcome.failure);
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
    const ConversionStatus status = StatusOfCommit(committed.failure());
    return ConversionOutcome::Failed(status, committed.TakeFailure().At(Step::kWrite, NameOf(output_name)),
                                     outcome.line_count);
  }
  return outcome;  // OutputTarget's destructor removes the temporary file on failure
}

}  // namespace

ConversionOutcome ConvertIntoItself(UniqueFd input, LockedInput locked, const char* name, bool follow_link,
                                    const ConversionOptions& options, std::string* kept_copy) {
  OutputTarget output;
  if (Status opened = output.OpenBound(name, std::move(locked), follow_link, PatienceFor(options)); !opened) {
    return CannotCreate(opened.TakeFailure(), name);
  }
  ConversionOutcome outcome = ConvertIntoOutput(std::move(input), output, name, options);
  return CommitOutput(std::move(outcome), output, name, kept_copy);
}

ConversionOutcome ConvertIntoNamedFile(UniqueFd input, const char* output_name, const ConversionOptions& options,
                                       std::string* kept_copy, const char* input_name) {
  if (OutputIsInput(input.get(), input_name, output_name)) {
    // Locked before the first byte is read: a second conversion of the file waits.
    Result<LockedInput> locked = LockInputForWriting(input.get(), PatienceFor(options));
    if (!locked) return CannotCreate(locked.TakeFailure(), output_name);
    // The user named the output: a link named is followed, as the kernel would.
    return ConvertIntoItself(std::move(input), std::move(*locked), output_name, true, options, kept_copy);
  }
  OutputTarget output;
  if (std::optional<ConversionOutcome> not_opened = OpenOutput(output_name, options, output)) return *not_opened;
  ConversionOutcome outcome = ConvertIntoOutput(std::move(input), output, output_name, options);
  return CommitOutput(std::move(outcome), output, output_name, kept_copy);
}

PendingConversion::PendingConversion(UniqueFd input, const char* output_name, const ConversionOptions& options)
    : output_name_(NameOf(output_name)) {
  output_.LeaveNameFlushToCaller();
  if (std::optional<ConversionOutcome> not_opened = OpenOutput(output_name, options, output_)) {
    outcome_ = std::move(*not_opened);
    return;
  }
  outcome_ = ConvertIntoOutput(std::move(input), output_, output_name, options);
}

PendingConversion::PendingConversion(UniqueFd input, LockedInput locked, const char* name, bool follow_link,
                                     const ConversionOptions& options)
    : output_name_(NameOf(name)) {
  OutputName where;
  if (Status opened = OpenOutputDirectory(name, &where); !opened) {
    outcome_ = CannotCreate(opened.TakeFailure(), name);
    return;
  }
  Convert(std::move(input), std::move(locked), std::move(where), follow_link, options);
}

PendingConversion::PendingConversion(UniqueFd input, LockedInput locked, OutputName where, const char* name,
                                     bool follow_link, const ConversionOptions& options)
    : output_name_(NameOf(name)) {
  Convert(std::move(input), std::move(locked), std::move(where), follow_link, options);
}

void PendingConversion::Convert(UniqueFd input, LockedInput locked, OutputName where, bool follow_link,
                                const ConversionOptions& options) {
  output_.LeaveNameFlushToCaller();
  // The target holds the locked descriptor, and with it the lock, until
  // Commit has put the new content in place.
  const Status opened = output_.OpenBound(std::move(where), std::move(locked), follow_link, PatienceFor(options));
  if (!opened) {
    outcome_ = CannotCreate(opened.failure(), output_name_.c_str());
    return;
  }
  outcome_ = ConvertIntoOutput(std::move(input), output_, output_name_.c_str(), options);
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
  ConversionOutcome outcome = ConvertIntoNamedFile(std::move(*input), output_name, options, kept_copy, input_name);
  if (outcome.status == ConversionStatus::CannotReadInput) outcome.failure.file = NameOf(input_name);
  return outcome;
}
