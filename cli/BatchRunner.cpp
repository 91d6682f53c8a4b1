/*
 * Converts or checks many files on a pool of threads while the calling thread reports on them in
 * the order the names were given. Each worker draws the next index from a shared counter, runs
 * that file's job and posts the verdict on the board; Run takes the verdicts by index, so a fast
 * file waits for the slower ones before it. Only the calling thread prints verdicts, which is why
 * Reporter needs no lock. If no thread can be started, the calling thread does the work itself.
 */
#include "BatchRunner.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "FailureReport.h"
#include "ProgressLine.h"
#include "output/ConversionReports.h"

namespace {

// Counts the processors in this process's affinity mask, which can be fewer than the machine has.
// If the mask cannot be read, the library's count is used; that may be 0 for unknown, hence the
// lower bound of 1.
unsigned ProcessorsAvailable() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The verdicts as they come in from the threads, handed out in the order
// the files were given.
class VerdictBoard {
 public:
  // All slots exist from the start and the vector never grows, so an index is valid for Post and
  // Take at any time.
  explicit VerdictBoard(std::size_t count) : verdicts_(count) {}

  void Post(std::size_t index, FileVerdict verdict) {
    {
      const std::lock_guard lock(mutex_);
      // The size has to be read before the verdict is moved into its slot.
      bytes_done_ += verdict.size;
      ++files_done_;
      verdicts_[index] = std::move(verdict);
    }
    // One wake-up is enough, as only the thread in Run waits here. If the verdict posted is for
    // another index, the predicate in Take sends that thread back to waiting.
    posted_.notify_one();
  }

  // The verdict for `index`, or nothing when it is not in after `patience`.
  std::optional<FileVerdict> Take(std::size_t index, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, patience, [&] { return verdicts_[index].has_value(); })) return std::nullopt;
    // Moving out leaves the slot engaged but its verdict spent, so each index is to be taken once.
    return std::move(verdicts_[index]);
  }

  std::size_t FilesDone() const {
    const std::lock_guard lock(mutex_);
    return files_done_;
  }
  std::uint64_t BytesDone() const {
    const std::lock_guard lock(mutex_);
    return bytes_done_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::optional<FileVerdict>> verdicts_;
  std::size_t files_done_ = 0;
  std::uint64_t bytes_done_ = 0;
};

// Says what became of one file, and keeps what the exit status needs.
class Reporter {
 public:
  explicit Reporter(const BatchSettings& settings) : settings_(settings) {}

  void Tell(const std::string& name, const FileVerdict& verdict) {
    const bool check = settings_.job.check;
    switch (verdict.kind) {
      case FileVerdict::Kind::kConverted:
        if (!settings_.quiet) {
          std::printf("%s: ", name.c_str());
          std::printf(kReportLinesProcessedFormat, static_cast<long>(verdict.line_count));
          std::putchar('\n');
        }
        break;
      case FileVerdict::Kind::kInForm:
        break;
      case FileVerdict::Kind::kWouldChange:
        std::printf("%s\n", name.c_str());
        would_change_ = true;
        break;
      case FileVerdict::Kind::kSkippedBinary:
        if (!settings_.quiet) {
          std::fflush(stdout);
          PrintNote(stderr, "skipping '" + name + "': binary file (--force " +
                                (check ? "checks" : "converts") + " it)");
        }
        break;
      case FileVerdict::Kind::kSkippedSpecial:
        if (!settings_.quiet) {
          std::fflush(stdout);
          PrintNote(stderr, "skipping '" + name + "': not a regular file");
        }
        break;
      case FileVerdict::Kind::kFailed:
        std::fflush(stdout);
        PrintFailure(stderr, verdict.failure, name, verdict.error);
        if (!verdict.kept_copy.empty()) PrintNote(stderr, "the converted text is kept in " + verdict.kept_copy);
        // Keeps the highest status: results -1 and -3 give 3 in either order.
        worst_failure_ = std::max(worst_failure_, -verdict.failure);
        break;
    }
  }

  // Whether Tell prints anything for this verdict.
  bool Speaks(const FileVerdict& verdict) const {
    switch (verdict.kind) {
      case FileVerdict::Kind::kInForm:
        return false;
      case FileVerdict::Kind::kWouldChange:
      case FileVerdict::Kind::kFailed:
        return true;
      default:
        return !settings_.quiet;
    }
  }

  int ExitStatus() const {
    if (!settings_.job.check) return worst_failure_;
    if (worst_failure_ != 0) return 2;
    return would_change_ ? 1 : 0;
  }

 private:
  const BatchSettings& settings_;
  int worst_failure_ = 0;
  bool would_change_ = false;
};

// Holds the caller's names and settings by reference, so both must outlive Run.
class Batch {
 public:
  Batch(const std::vector<std::string>& names, const BatchSettings& settings)
      : names_(names), settings_(settings), board_(names.size()) {}

  int Run() {
    StartWorkers();
    Reporter reporter(settings_);
    {
      ProgressLine progress(names_.size());
      for (std::size_t index = 0; index < names_.size(); ++index) {
        std::optional<FileVerdict> verdict;
        while (!(verdict = NextVerdict(index))) progress.Update(board_.FilesDone(), board_.BytesDone());
        // The progress line goes away before Tell prints, so the two do not run together; a silent
        // verdict leaves it standing.
        if (reporter.Speaks(*verdict)) progress.Erase();
        reporter.Tell(names_[index], *verdict);
        progress.Update(board_.FilesDone(), board_.BytesDone());
      }
    }
    // Every verdict has been taken by now, so the workers only have to find the counter past the
    // end and return. They use members of this object and must be joined before it is destroyed.
    for (std::thread& worker : workers_) worker.join();
    // Lines lost on the way out (a full disk, a closed pipe) are a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return std::max(reporter.ExitStatus(), settings_.job.check ? 2 : 4);
    return reporter.ExitStatus();
  }

 private:
  void StartWorkers() {
    const unsigned wanted = settings_.jobs != 0 ? settings_.jobs : ProcessorsAvailable();
    // Never more threads than files: 8 processors and 3 names start 3 threads. Without names none
    // is started and Run's loop is skipped.
    const std::size_t count = std::min<std::size_t>(wanted, names_.size());
    for (std::size_t i = 0; i < count; ++i) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads; with none, the files are done one by one below
      }
    }
  }

  void Work() {
    for (;;) {
      // The atomic increment gives each index to exactly one thread. The counter runs past the
      // end, once for each call of Work that finds nothing left.
      const std::size_t index = next_.fetch_add(1);
      if (index >= names_.size()) return;
      board_.Post(index, RunFileJobOrFail(names_[index]));
    }
  }

  // A file that finds no memory for its conversion fails alone.
  FileVerdict RunFileJobOrFail(const std::string& name) {
    try {
      return RunFileJob(name, settings_.job);
    } catch (const std::bad_alloc&) {
      FileVerdict verdict;
      // ExitStatus makes 4 of -4 after a conversion, while under --check any failure counts as 2.
      verdict.failure = settings_.job.check ? -3 : -4;
      verdict.error = ENOMEM;
      return verdict;
    }
  }

  std::optional<FileVerdict> NextVerdict(std::size_t index) {
    // Without workers the first call does all the files here, before anything is reported; later
    // calls find the counter past the end and return at once.
    if (workers_.empty()) Work();
    // Waiting at most 250 ms lets Run refresh the progress line while a long file is still being
    // worked on.
    return board_.Take(index, std::chrono::milliseconds(250));
  }

  const std::vector<std::string>& names_;
  const BatchSettings& settings_;
  VerdictBoard board_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> workers_;
};

}  // namespace

int RunBatch(const std::vector<std::string>& names, const BatchSettings& settings) {
  return Batch(names, settings).Run();
}
