#include "CommitGroup.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>

#include "system/FileSystemFlush.h"

namespace {

// Fewer commits than this do not pay for a thread of their own.
constexpr std::size_t kCommitsPerThread = 16;

}  // namespace

void CommitGroup::Add(std::size_t index, FileVerdict verdict) {
  if (verdict.Is<FileVerdict::Pending>()) ++pending_;
  held_.emplace_back(index, std::move(verdict));
}

std::vector<std::pair<std::size_t, FileVerdict>> CommitGroup::Commit(const std::vector<std::string>& names,
                                                                     const FileJobSettings& settings) {
  FileSystemFlush flush;
  bool added = true;
  for (const auto& [index, verdict] : held_) {
    if (const FileVerdict::Pending* pending = verdict.As<FileVerdict::Pending>()) {
      added = flush.Add(pending->conversion->copy_fd()).ok() && added;
    }
  }
  // Where the flush fails, each copy is flushed on its own at its commit,
  // which then tells of its failure.
  const bool flushed = added && flush.Flush().ok();
  FinishEach(names, settings, flushed);
  if (!flush.empty()) {
    if (Status names_flushed = flush.Flush(); !names_flushed) {
      for (auto& [index, verdict] : held_) {
        if (!verdict.Is<FileVerdict::Converted>()) continue;
        verdict.kind = FileVerdict::Failed{Failure(names_flushed.failure()).At(Step::kWrite, names[index])};
      }
    }
  }
  pending_ = 0;
  return std::exchange(held_, {});
}

// Each copy takes its own file's place, whatever the others do, so the
// commits run side by side: each one's checks, links, renames and the close
// of the old file cost the system calls and the file system's locks of one
// file, and one thread alone would hold back all the threads that convert.
void CommitGroup::FinishEach(const std::vector<std::string>& names, const FileJobSettings& settings, bool flushed) {
  std::vector<std::size_t> waiting;
  for (std::size_t at = 0; at < held_.size(); ++at) {
    if (held_[at].second.Is<FileVerdict::Pending>()) waiting.push_back(at);
  }
  std::atomic<std::size_t> next{0};
  const auto finish = [&] {
    for (std::size_t taken; (taken = next.fetch_add(1)) < waiting.size();) {
      auto& [index, verdict] = held_[waiting[taken]];
      FinishOne(names[index], verdict, flushed, settings);
    }
  };
  const std::size_t wanted = std::min(threads_, (waiting.size() + kCommitsPerThread - 1) / kCommitsPerThread);
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < wanted; ++i) {
    try {
      helpers.emplace_back(finish);
    } catch (const std::system_error&) {
      break;  // fewer threads
    }
  }
  finish();
  for (std::thread& helper : helpers) helper.join();
}

void CommitGroup::FinishOne(const std::string& name, FileVerdict& verdict, bool flushed,
                            const FileJobSettings& settings) {
  try {
    const int copy_fd = std::get<FileVerdict::Pending>(verdict.kind).conversion->copy_fd();
    const bool on_disk = flushed && WrittenBackWithoutError(copy_fd).ok();
    verdict = FinishFileJob(std::move(verdict), on_disk, settings);
  } catch (const std::bad_alloc&) {
    verdict = {FileVerdict::Failed{Failure::Because(Reason::kNoMemory).At(Step::kWrite, name)}};
  }
}
