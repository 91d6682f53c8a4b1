#include "FileJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "BatchInput.h"
#include "FormCheck.h"
#include "SafeReplacement.h"

namespace {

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
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  return ::utimensat(AT_FDCWD, name.c_str(), times, 0) == 0;
}

// Converts the file behind `input` into itself. The check above read this
// very file; should the name be given another file meanwhile, the safe
// replacement's own checks of the target apply.
FileVerdict ConvertInPlace(const std::string& name, BatchInput& input, bool keep_date) {
  if (::lseek(input.fd.get(), 0, SEEK_SET) != 0) return Failure(-3, errno);
  const ReplacementOutcome replaced = ConvertIntoFileSafely(input.fd.Release(), name.c_str());
  if (replaced.outcome.status != ConversionStatus::Converted) {
    FileVerdict verdict = Failure(replaced.outcome.Result(), replaced.error);
    verdict.kept_copy = replaced.kept_copy;
    return verdict;
  }
  if (keep_date && !RestoreTimes(name, input.info)) return Failure(-4, errno);
  FileVerdict verdict = Verdict(FileVerdict::Kind::kConverted, static_cast<std::uint64_t>(input.info.st_size));
  verdict.line_count = replaced.outcome.line_count;
  return verdict;
}

}  // namespace

FileVerdict RunFileJob(const std::string& name, const FileJobSettings& settings) {
  BatchInput input = OpenBatchInput(name);
  if (input.kind == BatchInput::Kind::kFailed) return Failure(-1, input.error);
  if (input.kind == BatchInput::Kind::kSpecial) return Verdict(FileVerdict::Kind::kSkippedSpecial);
  const auto size = static_cast<std::uint64_t>(input.info.st_size);

  if (!settings.force) {
    const Sniff sniff = SniffContent(input.fd.get());
    if (sniff == Sniff::kReadError) return Failure(-3, errno);
    if (sniff == Sniff::kBinary) return Verdict(FileVerdict::Kind::kSkippedBinary, size);
  }
  const FormCheck form = CheckForm(input.fd.get());
  if (form.form == Form::kReadError) return Failure(-3, form.error);
  if (form.form == Form::kInForm) return Verdict(FileVerdict::Kind::kInForm, size);
  if (settings.check) return Verdict(FileVerdict::Kind::kWouldChange, size);
  return ConvertInPlace(name, input, settings.keep_date);
}
