/*
 * Takes one named file through opening, a look for binary content and a check of its form, and
 * stops at the first step that settles the verdict. Only a file that would change, with `check`
 * off, is converted, into a pending copy that travels inside the verdict. FinishFileJob must
 * follow to commit that copy, and it uses the size and file information recorded in the first
 * half.
 */
#include "FileJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "BatchInput.h"
#include "FormCheck.h"
#include "SafeReplacement.h"

namespace {

constexpr std::size_t kSmallestBlock = 4 << 10;

// Leaves `kind` at its default, kFailed.
FileVerdict Failure(std::int32_t result, int error) {
  FileVerdict verdict;
  verdict.failure = result;
  verdict.error = error;
  return verdict;
}

FileVerdict Verdict(FileVerdict::Kind kind, std::uint64_t size = 0) {
  FileVerdict verdict;
  verdict.kind = kind;
  verdict.size = size;
  return verdict;
}

// The file's access and modification times as they were before it was read.
bool RestoreTimes(const std::string& name, const struct stat& before) {
  // utimensat takes the access time first, then the modification time.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  return ::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
}

// Converts the file behind `input` into a copy that will take its place.
// The check above read this very file; should the name be given another file
// meanwhile, the safe replacement's own checks of the target apply.
FileVerdict ConvertInPlace(const std::string& name, BatchInput& input) {
  // CheckForm has moved this descriptor's offset; without the step back the conversion would miss
  // the text already read.
  if (::lseek(input.fd.get(), 0, SEEK_SET) != 0) return Failure(-3, errno);
  // Buffers no larger than the file: small files are the common case.
  const auto size = static_cast<std::size_t>(input.info.st_size);
  // Rounds up to a multiple of 4 KiB that is larger than the file: 5000 bytes give 8192, 4096 give
  // 8192 too, and an empty file gives 4096. The default block size stays the upper limit.
  const std::size_t rounded = (size / kSmallestBlock + 1) * kSmallestBlock;
  const ConversionOptions options{.block_size = std::min(rounded, ConversionOptions{}.block_size)};
  // Cleared so that a failure that sets no errno is not reported with an older reason.
  errno = 0;
  // Release gives up ownership of the descriptor, so `input` no longer closes it; `input.info` is
  // still used below.
  auto pending = std::make_unique<PendingConversion>(input.fd.Release(), name.c_str(), options);
  if (pending->outcome().status != ConversionStatus::Converted) return Failure(pending->outcome().Result(), errno);
  FileVerdict verdict = Verdict(FileVerdict::Kind::kPending, static_cast<std::uint64_t>(input.info.st_size));
  verdict.line_count = pending->outcome().line_count;
  verdict.pending = std::move(pending);
  verdict.info = input.info;
  return verdict;
}

}  // namespace

FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings) {
  BatchInput input = OpenBatchInput(name);
  if (input.kind == BatchInput::Kind::kFailed) return Failure(-1, input.error);
  if (input.kind == BatchInput::Kind::kSpecial) return Verdict(FileVerdict::Kind::kSkippedSpecial);
  const auto size = static_cast<std::uint64_t>(input.info.st_size);

  // `force` skips only this look; the form check still runs.
  if (!settings.force) {
    const Sniff sniff = SniffContent(input.fd.get());
    if (sniff == Sniff::kReadError) return Failure(-3, errno);
    if (sniff == Sniff::kBinary) return Verdict(FileVerdict::Kind::kSkippedBinary, size);
  }
  const FormCheck form = CheckForm(input.fd.get());
  if (form.form == Form::kReadError) return Failure(-3, form.error);
  if (form.form == Form::kInForm) return Verdict(FileVerdict::Kind::kInForm, size);
  if (settings.check) return Verdict(FileVerdict::Kind::kWouldChange, size);
  return ConvertInPlace(name, input);
}

// `pending` must be a kPending verdict: its conversion is used without a check for null.
FileVerdict FinishFileJob(const std::string& name, FileVerdict pending, bool copy_on_disk,
                          const FileJobSettings& settings) {
  std::string kept_copy;
  errno = 0;
  const ConversionOutcome outcome = pending.pending->Commit(copy_on_disk, &kept_copy);
  if (outcome.status != ConversionStatus::Converted) {
    FileVerdict verdict = Failure(outcome.Result(), errno);
    verdict.kept_copy = kept_copy;
    return verdict;
  }
  // Comes after the commit, because only then does the name lead to the converted file whose times
  // are to be set.
  if (settings.keep_date && !RestoreTimes(name, pending.info)) return Failure(-4, errno);
  FileVerdict verdict = Verdict(FileVerdict::Kind::kConverted, pending.size);
  verdict.line_count = outcome.line_count;
  return verdict;
}
