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

ConversionOutcome CannotCreate(Failure why, const char* output_name) {
  return ConversionOutcome::Failed(std::move(why).At(Step::kCreate, NameOf(output_name)));
}

// The names the stream's failures give: the output's as the user named it,
// the input's as the caller said.
ConversionOptions NamedFor(const ConversionOptions& options, const char* output_name) {
  ConversionOptions named = options;
  named.names.output = NameOf(output_name);
  return named;
}

// A file converted into itself is read by the name it is written by, unless
// the caller named it otherwise.
ConversionOptions ReadAs(const ConversionOptions& options, const char* name) {
  ConversionOptions named = options;
  if (named.names.input.empty()) named.names.input = NameOf(name);
  return named;
}

// Opens the output named `output_name`, which is not the input: nothing, or
// why not.
std::optional<ConversionOutcome> OpenOutput(const char* output_name, const ConversionOptions& options, OutputTarget& output) {
  FdResult fifo_reader = output_name != nullptr ? HoldFifoReader(output_name, options.progress) : UniqueFd();
  // A wait for a FIFO's reader ended by the user: no failure to report.
  if (StopRequested(options.progress) || (!fifo_reader && fifo_reader.failure().stopped())) {
    return ConversionOutcome::Failed(Failure::Because(Reason::kStopped));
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
  ConversionOptions stream_options = NamedFor(options, output_name);
  stream_options.output_hint = BackgroundWriter::FileHint::kStartWriteback;
  const off_t start = ::lseek(input.get(), 0, SEEK_CUR);  // -1: a pipe, read once
  const auto write_failed = [](const ConversionOutcome& outcome) {
    return !outcome.stopped() && outcome.status() == ConversionStatus::CannotWriteOutput;
  };
  ConversionOutcome outcome = ConvertStream(input.get(), output.fd(), stream_options);
  if (write_failed(outcome) && start >= 0 && output.MoveCopyToLastPlace() &&
      ::lseek(input.get(), start, SEEK_SET) == start) {
    outcome = ConvertStream(input.get(), output.fd(), stream_options);
  }
  // Closed before the output takes the target's place, which may be this very file.
  input.Close();
  if (write_failed(outcome)) outcome.failure = output.AboutCopyPlace(std::move(*outcome.failure));
  return outcome;
}

ConversionOutcome CommitOutput(ConversionOutcome outcome, OutputTarget& output, const char* output_name) {
  if (!outcome.ok()) return outcome;
  if (Status committed = output.Commit(); !committed) {
    Failure why = committed.TakeFailure().At(Step::kWrite, NameOf(output_name));
    why.kept_copy = output.kept_copy();
    return ConversionOutcome::Failed(std::move(why), outcome.line_count);
  }
  return outcome;  // OutputTarget's destructor removes the temporary file on failure
}

}  // namespace

ConversionOutcome ConvertIntoItself(UniqueFd input, LockedInput locked, const char* name, bool follow_link,
                                    const ConversionOptions& options) {
  OutputTarget output;
  if (Status opened = output.OpenBound(name, std::move(locked), follow_link, PatienceFor(options)); !opened) {
    return CannotCreate(opened.TakeFailure(), name);
  }
  ConversionOutcome outcome = ConvertIntoOutput(std::move(input), output, name, ReadAs(options, name));
  return CommitOutput(std::move(outcome), output, name);
}

ConversionOutcome ConvertIntoNamedFile(UniqueFd input, const char* output_name, const ConversionOptions& options,
                                       const char* input_name) {
  if (OutputIsInput(input.get(), input_name, output_name)) {
    // Locked before the first byte is read: a second conversion of the file waits.
    Result<LockedInput> locked = LockInputForWriting(input.get(), PatienceFor(options));
    if (!locked) return CannotCreate(locked.TakeFailure(), output_name);
    // The user named the output: a link named is followed, as the kernel would.
    return ConvertIntoItself(std::move(input), std::move(*locked), output_name, true, options);
  }
  OutputTarget output;
  if (std::optional<ConversionOutcome> not_opened = OpenOutput(output_name, options, output)) return *not_opened;
  ConversionOutcome outcome = ConvertIntoOutput(std::move(input), output, output_name, options);
  return CommitOutput(std::move(outcome), output, output_name);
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
  outcome_ = ConvertIntoOutput(std::move(input), output_, output_name_.c_str(), ReadAs(options, output_name_.c_str()));
}

ConversionOutcome PendingConversion::Commit(bool copy_on_disk) {
  if (copy_on_disk) output_.MarkCopyOnDisk();
  return CommitOutput(outcome_, output_, output_name_.c_str());
}

ConversionOutcome ConvertNamedFiles(const char* input_name, const char* output_name,
                                    const ConversionOptions& options) {
  FdResult input = OpenInputFile(input_name, options.progress);
  if (!input) {
    if (StopRequested(options.progress)) return ConversionOutcome::Failed(Failure::Because(Reason::kStopped));
    return ConversionOutcome::Failed(input.TakeFailure().At(Step::kOpen, NameOf(input_name)));
  }
  ConversionOptions named = options;
  named.names.input = NameOf(input_name);
  return ConvertIntoNamedFile(std::move(*input), output_name, named, input_name);
}
