#pragma once
// The files a run of vesprel-convert -i or --check has taken on, by device
// and inode, each with the index of the name it was first reached by: a file
// that a second name leads to (the same name again, "./" before it, a hard
// link, a followed symbolic link) is converted once. Shared by the batch's
// threads.
//
// The names claim their files in the order they were given, whichever thread
// opens its file first: the claim of name j is decided only once every name
// before it has claimed, or has passed its turn without a claim (it could not
// be opened, is not a regular file, is a symbolic link skipped). So a file is
// taken on for the earliest of its names, and each later one is told that
// one. A job takes its turn through ClaimTurn, which passes it on every way
// out.
//
// A name does not wait for its turn to claim: it publishes its claim, and
// whichever thread finds the claims free to decide decides every claim
// published in order (the others go on), so no thread hands a turn to the
// next one by one. A job asks how its claim was decided before it tells
// anything (--check reads its file meanwhile), or, with -i, before it locks
// its file, which an earlier name of the same file must find unlocked. A
// claim waits only for the opens of the names before it, never for a lock or
// a conversion, so a name's wait always ends.

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "system/FileId.h"

class FileClaims {
 public:
  // For a batch of `count` names, indexed from 0.
  explicit FileClaims(std::size_t count) : count_(count), slots_(new Slot[count]) {}

  // Name `index` claims `file` in its turn: decided once every name before
  // it has claimed or passed (see Outcome). A name publishes once, or passes.
  void Publish(std::size_t index, const struct stat& file);
  // The turn of `index` passes without a claim.
  void Pass(std::size_t index);

  // How the published claim of `index` was decided, once it is: the index
  // of the earlier name that has the file, or nothing when it is this one's.
  std::optional<std::size_t> Outcome(std::size_t index);

  // Takes `file` on for `index` at once, out of turn: for a name looked up
  // again (see ClaimTurn). A file taken on for `index` itself is no other
  // name's.
  std::optional<std::size_t> Claim(std::size_t index, const struct stat& file);
  // The converted copy of `index`, which will take its file's place: its
  // inode is new, so a file claimed before under its number is gone.
  void ClaimCopy(std::size_t index, const struct stat& copy);

 private:
  enum State : int { kEmpty, kPublished, kPassed, kDecidedFree, kDecidedEarlier };
  struct Slot {
    std::atomic<int> state{kEmpty};
    FileId file;
    std::size_t earlier = 0;  // kDecidedEarlier
  };

  void DecideInOrder();
  bool DecidePublished();
  std::optional<std::size_t> ClaimLocked(std::size_t index, FileId file);

  const std::size_t count_;
  std::unique_ptr<Slot[]> slots_;
  // Held by the one thread that decides claims in order.
  std::atomic<bool> deciding_{false};
  // The lowest index not yet decided or passed; changed only while deciding.
  std::atomic<std::size_t> next_turn_{0};
  std::mutex files_mutex_;
  std::map<FileId, std::size_t> files_;
};
