#include "FileJob.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "BatchInput.h"
#include "FormCheck.h"
#include "SafeReplacement.h"

namespace {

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

// Converts the file behind `input` into itself. The check above read this
// very file; should the name be given another file meanwhile, the safe
// replacement's own checks of the target apply.
FileVerdict ConvertInPlace(const std::string& name, BatchInput& input, bool keep_date) {
  if (Status rewound = StatusOf(::lseek(input.fd.get(), 0, SEEK_SET)); !rewound) {
    return Failed(ConversionStatus::CannotReadInput, rewound.TakeFailure(), name);
  }
  ReplacementOutcome replaced = ConvertIntoFileSafely(std::move(input.fd), name, name.c_str());
  if (replaced.outcome.status != ConversionStatus::Converted) {
    FileVerdict verdict = Failed(replaced.outcome.status, std::move(replaced.outcome.failure), name);
    verdict.kept_copy = replaced.kept_copy;
    return verdict;
  }
  if (keep_date) {
    if (Status restored = RestoreTimes(name, input.info); !restored) {
      return Failed(ConversionStatus::CannotWriteOutput, restored.TakeFailure(), name);
    }
  }
  FileVerdict verdict = Verdict(FileVerdict::Kind::kConverted, static_cast<std::uint64_t>(input.info.st_size));
  verdict.line_count = replaced.outcome.line_count;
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
  return ConvertInPlace(name, input, settings.keep_date);
}
