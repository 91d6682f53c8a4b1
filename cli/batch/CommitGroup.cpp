#include "CommitGroup.h"

#include <sys/resource.h>

#include <algorithm>

#include "system/FileSystemFlush.h"

namespace {

// A copy waiting for its commit holds its own descriptor, its directory's
// (twice) and the target's.
constexpr std::size_t kDescriptorsPerCopy = 4;
// Left for the input files open on the threads, standard streams and the like.
constexpr rlim_t kDescriptorsKept = 64;

}  // namespace

void CommitGroup::Add(std::size_t index, FileVerdict verdict) {
  if (verdict.kind == FileVerdict::Kind::kPending) ++pending_;
  held_.emplace_back(index, std::move(verdict));
}

std::vector<std::pair<std::size_t, FileVerdict>> CommitGroup::Commit(const std::vector<std::string>& names,
                                                                     const FileJobSettings& settings) {
  FileSystemFlush flush;
  bool added = true;
  for (const auto& [index, verdict] : held_) {
    if (verdict.kind == FileVerdict::Kind::kPending) added = flush.Add(verdict.pending->copy_fd()).ok() && added;
  }
  // Where the flush fails, each copy is flushed on its own at its commit,
  // which then tells of its failure.
  const bool flushed = added && flush.Flush().ok();
  for (auto& [index, verdict] : held_) {
    if (verdict.kind != FileVerdict::Kind::kPending) continue;
    const bool on_disk = flushed && WrittenBackWithoutError(verdict.pending->copy_fd()).ok();
    verdict = FinishFileJob(names[index], std::move(verdict), on_disk, settings);
  }
  if (!flush.empty()) {
    if (Status names_flushed = flush.Flush(); !names_flushed) {
      for (auto& [index, verdict] : held_) {
        if (verdict.kind != FileVerdict::Kind::kConverted) continue;
        verdict.kind = FileVerdict::Kind::kFailed;
        verdict.status = ConversionStatus::CannotWriteOutput;
        verdict.failure = Failure(names_flushed.failure()).At(Step::kWrite, names[index]);
      }
    }
  }
  pending_ = 0;
  return std::exchange(held_, {});
}

std::size_t CommitGroup::CapacityForDescriptors(std::size_t most) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return most;
  if (limit.rlim_cur <= kDescriptorsKept + kDescriptorsPerCopy) return 1;
  return std::clamp<std::size_t>((limit.rlim_cur - kDescriptorsKept) / kDescriptorsPerCopy, 1, most);
}
