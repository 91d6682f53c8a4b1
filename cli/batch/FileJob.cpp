#include "FileJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "BatchInput.h"
#include "FormCheck.h"

namespace {

constexpr std::size_t kSmallestBlock = 4 << 10;

FileVerdict Failed(ConversionStatus status, Failure failure, const std::string& name) {
  FileVerdict verdict;
  verdict.status = status;
  verdict.failure = std::move(failure).At(StepOf(status), name);
  return verdict;
}

FileVerdict Verdict(FileVerdict::Kind kind, std::uint64_t size = 0) {
  FileVerdict verdict;
  verdict.kind = kind;
  verdict.size = size;
  return verdict;
}

// The file's access and modification times as they were before it was read.
Status RestoreTimes(const std::string& name, const struct stat& before) {
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  return StatusOf(::utimensat(AT_FDCWD, name.c_str(), times, 0));
}

// Converts the file behind `input` into a copy that will take its place.
// The check above read this very file; should the name be given another file
// meanwhile, the safe replacement's own checks of the target apply.
FileVerdict ConvertInPlace(const std::string& name, BatchInput& input) {
  if (Status rewound = StatusOf(::lseek(input.fd.get(), 0, SEEK_SET)); !rewound) {
    return Failed(ConversionStatus::CannotReadInput, rewound.TakeFailure(), name);
  }
  // Buffers no larger than the file: small files are the common case.
  const auto size = static_cast<std::size_t>(input.info.st_size);
  const std::size_t rounded = (size / kSmallestBlock + 1) * kSmallestBlock;
  const ConversionOptions options{.block_size = std::min(rounded, ConversionOptions{}.block_size)};
  auto pending = std::make_unique<PendingConversion>(std::move(input.fd), name.c_str(), options);
  if (pending->outcome().status != ConversionStatus::Converted) {
    return Failed(pending->outcome().status, pending->outcome().failure, name);
  }
  FileVerdict verdict = Verdict(FileVerdict::Kind::kPending, static_cast<std::uint64_t>(input.info.st_size));
  verdict.line_count = pending->outcome().line_count;
  verdict.pending = std::move(pending);
  verdict.info = input.info;
  return verdict;
}

}  // namespace

FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings) {
  BatchInput input = OpenBatchInput(name);
  if (input.kind == BatchInput::Kind::kFailed) {
    return Failed(ConversionStatus::CannotOpenInput, std::move(input.failure), name);
  }
  if (input.kind == BatchInput::Kind::kSpecial) return Verdict(FileVerdict::Kind::kSkippedSpecial);
  const auto size = static_cast<std::uint64_t>(input.info.st_size);

  if (!settings.force) {
    Result<Sniff> sniff = SniffContent(input.fd.get());
    if (!sniff) return Failed(ConversionStatus::CannotReadInput, sniff.TakeFailure(), name);
    if (*sniff == Sniff::kBinary) return Verdict(FileVerdict::Kind::kSkippedBinary, size);
  }
  Result<Form> form = CheckForm(input.fd.get());
  if (!form) return Failed(ConversionStatus::CannotReadInput, form.TakeFailure(), name);
  if (*form == Form::kInForm) return Verdict(FileVerdict::Kind::kInForm, size);
  if (settings.check) return Verdict(FileVerdict::Kind::kWouldChange, size);
  return ConvertInPlace(name, input);
}

FileVerdict FinishFileJob(const std::string& name, FileVerdict pending, bool copy_on_disk,
                          const FileJobSettings& settings) {
  std::string kept_copy;
  ConversionOutcome outcome = pending.pending->Commit(copy_on_disk, &kept_copy);
  if (outcome.status != ConversionStatus::Converted) {
    FileVerdict verdict = Failed(outcome.status, std::move(outcome.failure), name);
    verdict.kept_copy = kept_copy;
    return verdict;
  }
  if (settings.keep_date) {
    if (Status restored = RestoreTimes(name, pending.info); !restored) {
      return Failed(ConversionStatus::CannotWriteOutput, restored.TakeFailure(), name);
    }
  }
  FileVerdict verdict = Verdict(FileVerdict::Kind::kConverted, pending.size);
  verdict.line_count = outcome.line_count;
  return verdict;
}
