#include "BatchRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "BatchReport.h"
#include "CommitGroup.h"
#include "ProgressLine.h"
#include "VerdictBoard.h"

namespace {

// Copies that wait for one flush of their file systems: enough that the
// flush costs little for each, few enough to keep their descriptors.
constexpr std::size_t kMostWaitingCopies = 256;

unsigned ProcessorsAvailable() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

class Batch {
 public:
  Batch(const std::vector<std::string>& names, const BatchSettings& settings)
      : names_(names), settings_(settings), board_(names.size()), claims_(names.size()) {}

  int Run() {
    StartWorkers();
    BatchReport report(settings_);
    {
      ProgressLine progress(names_.size());
      CommitGroup group(CommitGroup::CapacityForDescriptors(kMostWaitingCopies));
      const auto tell = [&] {
        for (auto& [index, verdict] : group.Commit(names_, settings_.job)) {
          // The progress line moves below what is told.
          const bool speaks = report.Speaks(verdict);
          if (speaks) progress.Erase();
          report.Tell(names_[index], verdict);
          if (speaks) progress.Redraw(board_.FilesDone(), board_.BytesDone());
        }
        progress.Update(board_.FilesDone(), board_.BytesDone());
      };
      for (std::size_t index = 0; index < names_.size(); ++index) {
        std::optional<FileVerdict> verdict;
        while (!(verdict = NextVerdict(index))) {
          // Copies that waited long enough take their places while the rest is converted.
          if (group.Waiting()) tell();
          progress.Update(board_.FilesDone(), board_.BytesDone());
        }
        group.Add(index, std::move(*verdict));
        if (group.Due()) tell();
      }
      tell();
    }
    for (std::thread& worker : workers_) worker.join();
    report.Finish();
    return report.ExitStatus();
  }

 private:
  void StartWorkers() {
    const unsigned wanted = settings_.jobs != 0 ? settings_.jobs : ProcessorsAvailable();
    const std::size_t count = std::min<std::size_t>(wanted, names_.size());
    for (std::size_t i = 0; i < count; ++i) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads; with none, the files are done one by one below
      }
    }
  }

  // The names are taken in increasing order, so that a name waiting for its
  // turn to claim its file waits only for names already on a thread (or done).
  void Work() {
    for (;;) {
      const std::size_t index = next_.fetch_add(1);
      if (index >= names_.size()) return;
      board_.Post(index, RunFileJobOrFail(index));
    }
  }

  // A file that finds no memory for its conversion fails alone; its turn to
  // claim passes all the same.
  FileVerdict RunFileJobOrFail(std::size_t index) {
    try {
      ClaimTurn turn(claims_, index);
      return RunFileJob(names_[index], settings_.job, turn);
    } catch (const std::bad_alloc&) {
      FileVerdict verdict;
      verdict.status = settings_.job.check ? ConversionStatus::CannotReadInput : ConversionStatus::CannotWriteOutput;
      verdict.failure = Failure::Because(Reason::kNoMemory).At(StepOf(verdict.status), names_[index]);
      return verdict;
    }
  }

  std::optional<FileVerdict> NextVerdict(std::size_t index) {
    if (workers_.empty()) Work();
    return board_.Take(index, std::chrono::milliseconds(250));
  }

  const std::vector<std::string>& names_;
  const BatchSettings& settings_;
  VerdictBoard board_;
  FileClaims claims_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> workers_;
};

}  // namespace

int RunBatch(const std::vector<std::string>& names, const BatchSettings& settings) {
  return Batch(names, settings).Run();
}
