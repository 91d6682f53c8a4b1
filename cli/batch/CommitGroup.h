#pragma once
// The files of vesprel-convert -i whose converted copies take their places
// together: a run of verdicts in the order the files were given, held until
// their copies are flushed to the disk with one flush for each file system
// (FileSystemFlush) instead of one for each file. Only then does each copy
// take its file's place, so that a file is still replaced only by content
// that is on the disk; the names are flushed once more after, before anything
// is said about them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "FileJob.h"

class CommitGroup {
 public:
  // At most `capacity` copies wait at once: each holds a few descriptors
  // and its room on the disk. The copies are committed on up to `threads`
  // threads at once.
  CommitGroup(std::size_t capacity, std::size_t threads) : capacity_(capacity), threads_(threads) {}

  // The next verdict in order; Pending ones wait for Commit.
  void Add(std::size_t index, FileVerdict verdict);
  // Whether the verdicts held must be committed now: the group is full, or
  // holds nothing that waits (so it can be told at once).
  bool Due() const { return pending_ == 0 || pending_ >= capacity_; }
  bool Waiting() const { return pending_ != 0; }
  std::size_t WaitingCount() const { return pending_; }

  // Flushes, commits and flushes again: every verdict held, final, in order.
  [[nodiscard]] std::vector<std::pair<std::size_t, FileVerdict>> Commit(const std::vector<std::string>& names,
                                                                        const FileJobSettings& settings);

 private:
  void FinishEach(const std::vector<std::string>& names, const FileJobSettings& settings, bool flushed);
  static void FinishOne(const std::string& name, FileVerdict& verdict, bool flushed, const FileJobSettings& settings);

  std::size_t capacity_;
  std::size_t threads_;
  std::size_t pending_ = 0;
  std::vector<std::pair<std::size_t, FileVerdict>> held_;
};
