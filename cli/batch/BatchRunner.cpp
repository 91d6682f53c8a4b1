#include "BatchRunner.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "BatchReport.h"
#include "CommitGroup.h"
#include "ProgressLine.h"
#include "VerdictBoard.h"
#include "system/InterruptCleanup.h"

namespace {

// A file in flight holds its input, the input reopened for writing, its
// copy, the copy's directory (twice) and, while it converts, a pipe.
constexpr std::size_t kDescriptorsPerFile = 6;
// Left for the standard streams, the flush's file systems and the like.
constexpr rlim_t kDescriptorsKept = 32;
// Beyond this, more files in flight only cost memory and disk room.
constexpr std::size_t kMostInFlight = 512;
// Copies that wait for one flush of their file systems: enough that the
// flush costs little for each; at most half the files in flight, so that the
// threads go on converting while a group fills.
constexpr std::size_t kMostWaitingCopies = 256;

unsigned ProcessorsAvailable() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// As long-running tools do: the soft limit on open files up to the hard one,
// where a login's default is far below what the system allows.
rlim_t RaisedDescriptorLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return RLIM_INFINITY;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
    struct rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) return raised.rlim_cur;
  }
  return limit.rlim_cur;
}

// How many files may be in flight with the descriptors this process may open.
std::size_t MostInFlight() {
  const rlim_t limit = RaisedDescriptorLimit();
  if (limit == RLIM_INFINITY) return kMostInFlight;
  if (limit <= kDescriptorsKept + kDescriptorsPerFile) return 1;
  return std::clamp<std::size_t>((limit - kDescriptorsKept) / kDescriptorsPerFile, 1, kMostInFlight);
}

// A copy that did not fit on its disk: once the copies that wait have taken
// their files' places, giving the old files' room back, it may.
bool NeedsRoom(const FileVerdict& verdict) {
  const FileVerdict::Failed* failed = verdict.As<FileVerdict::Failed>();
  return failed != nullptr && failed->failure.reason == Reason::kSystem &&
         (failed->failure.error == ENOSPC || failed->failure.error == EDQUOT);
}

class Batch {
 public:
  Batch(const std::vector<std::string>& names, const BatchSettings& settings, std::size_t most_in_flight)
      : names_(names),
        settings_(settings),
        board_(names.size(), most_in_flight),
        claims_(names.size()),
        report_(settings, names),
        progress_(names.size()),
        group_(std::clamp<std::size_t>(most_in_flight / 2, 1, kMostWaitingCopies), ThreadsWanted()) {}

  int Run() {
    StartWorkers();
    for (std::size_t index = 0; index < names_.size(); ++index) {
      FileVerdict verdict = Decided(index, alone_ ? NextAlone(index) : inline_ ? RunInTurn(index) : Await(index));
      if (!alone_ && NeedsRoom(verdict)) verdict = GoAlone(index);
      bytes_told_ += verdict.size;
      group_.Add(index, std::move(verdict));
      if (alone_ || group_.Due()) Tell();
      progress_.Update(FilesDone(index), BytesDone());
    }
    Tell();
    progress_.Erase();
    StopWorkers();
    report_.Finish();
    return report_.ExitStatus();
  }

 private:
  unsigned ThreadsWanted() const { return settings_.jobs != 0 ? settings_.jobs : ProcessorsAvailable(); }

  void StartWorkers() {
    // Even one: this thread meanwhile keeps the progress line up to date.
    const std::size_t count = std::min<std::size_t>(ThreadsWanted(), names_.size());
    for (std::size_t i = 0; i < count; ++i) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads; with none, this one does each file itself
      }
    }
    inline_ = workers_.empty();
  }

  void StopWorkers() {
    board_.StopHanding();
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
  }

  // The names are taken in increasing order, so that a name waiting for its
  // turn to claim its file waits only for names already on a thread (or done).
  void Work() {
    while (const std::optional<std::size_t> index = board_.Hand()) {
      ClaimTurn turn(claims_, *index);
      board_.Post(*index, RunOrFail(*index, turn));
    }
  }

  // A file that finds no memory for its conversion fails alone; its turn to
  // claim passes all the same.
  FileVerdict RunOrFail(std::size_t index, ClaimTurn& turn) {
    try {
      return RunFileJob(names_[index], settings_.job, turn);
    } catch (const std::bad_alloc&) {
      const Step step = settings_.job.check ? Step::kRead : Step::kWrite;
      return {FileVerdict::Failed{Failure::Because(Reason::kNoMemory).At(step, names_[index])}};
    }
  }

  FileVerdict RunInTurn(std::size_t index) {
    ClaimTurn turn(claims_, index);
    return RunOrFail(index, turn);
  }

  // A file done again, after its first try (or a later file's) found the
  // disk full: it claimed its file in its turn already.
  FileVerdict RunAgain(std::size_t index) {
    ClaimTurn turn = ClaimTurn::Decided(claims_, index);
    return RunOrFail(index, turn);
  }

  // Every name before this one has claimed its file or passed by now, so
  // the claim is decided at once: a file an earlier name has is that name's.
  FileVerdict Decided(std::size_t index, FileVerdict verdict) {
    if (!verdict.claim_undecided) return verdict;
    const std::optional<std::size_t> first = claims_.Outcome(index);
    if (!first) return verdict;
    return {FileVerdict::SameFile{*first}};
  }

  // Copies that waited long enough take their places while the rest is
  // converted; at once when a thread waits for the places they hold.
  FileVerdict Await(std::size_t index) {
    for (;;) {
      if (std::optional<FileVerdict> verdict = board_.Take(index, std::chrono::milliseconds(250), group_.Waiting())) {
        return std::move(*verdict);
      }
      if (group_.Waiting()) Tell();
      progress_.Update(FilesDone(index), BytesDone());
    }
  }

  // The disk is full: the copies that wait take their places, giving their
  // old files' room back, the threads stop, the copies converted ahead are
  // dropped, and from this file on each is done alone, its copy in place
  // before the next one is made, as a converter of one file at a time would.
  FileVerdict GoAlone(std::size_t index) {
    alone_ = true;
    Tell();
    handed_out_ = index + 1;
    if (!inline_) {
      StopWorkers();
      handed_out_ = board_.HandedOut();
      for (std::size_t later = index + 1; later < handed_out_; ++later) {
        std::optional<FileVerdict> verdict = board_.Take(later, std::chrono::milliseconds(0), false);
        if (!verdict || verdict->Is<FileVerdict::Pending>() || NeedsRoom(*verdict)) continue;
        done_ahead_.emplace(later, std::move(*verdict));
      }
    }
    return RunAgain(index);
  }

  FileVerdict NextAlone(std::size_t index) {
    if (const auto done = done_ahead_.find(index); done != done_ahead_.end()) {
      FileVerdict verdict = std::move(done->second);
      done_ahead_.erase(done);
      return verdict;
    }
    return index < handed_out_ ? RunAgain(index) : RunInTurn(index);
  }

  // The group commits and what became of its files is told. An interrupt
  // waits until the names of the files converted are written out, so that
  // what a run changed is always listed.
  void Tell() {
    const DeferInterrupts listed_first;
    const std::size_t waiting = group_.WaitingCount();
    const auto told = group_.Commit(names_, settings_.job);
    board_.Release(waiting);
    for (const auto& [index, verdict] : told) {
      if (report_.Speaks(verdict)) progress_.Erase();
      report_.Tell(index, verdict);
    }
    if (waiting != 0) report_.FlushListing();
    progress_.Update(FilesDone(told.empty() ? 0 : told.back().first), BytesDone());
  }

  // For the progress line: the threads run ahead of what is told.
  std::size_t FilesDone(std::size_t index) const { return alone_ || inline_ ? index + 1 : board_.FilesDone(); }
  std::uint64_t BytesDone() const { return alone_ || inline_ ? bytes_told_ : board_.BytesDone(); }

  const std::vector<std::string>& names_;
  const BatchSettings& settings_;
  VerdictBoard board_;
  FileClaims claims_;
  BatchReport report_;
  ProgressLine progress_;
  CommitGroup group_;
  std::vector<std::thread> workers_;
  bool inline_ = true;   // no threads: this one does each file itself
  bool alone_ = false;   // after a full disk: one file at a time
  std::size_t handed_out_ = 0;  // alone: the files before this one have claimed theirs
  std::map<std::size_t, FileVerdict> done_ahead_;  // alone: verdicts of the threads, kept
  std::uint64_t bytes_told_ = 0;
};

}  // namespace

int RunBatch(const std::vector<std::string>& names, const BatchSettings& settings) {
  return Batch(names, settings, MostInFlight()).Run();
}
