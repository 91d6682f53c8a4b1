#pragma once
// The files a run of vesprel-convert -i or --check has taken on, by device
// and inode, each with the name it was first reached by: a file that a
// second name leads to (the same name again, "./" before it, a hard link, a
// followed symbolic link) is converted once. Shared by the batch's threads.
//
// The names claim their files in the order they were given, whichever thread
// opens its file first: the name at index j claims only once every name
// before it has claimed, or has passed its turn without a claim (it could not
// be opened, is not a regular file, is a symbolic link skipped). So a file is
// taken on for the earliest of its names, and each later one is told that
// one. A job takes its turn through ClaimTurn, which passes it on every way
// out.
//
// The turn is waited for between a name's open and its claim only, never
// across a wait for a lock or a conversion; and as the threads take the names
// in increasing order, every name before a waiting one is on a thread already
// (or done), and the lowest one not done waits for none. A slow open (a
// network file system slow to answer) holds the later names' claims back
// until it is open or has failed: they wait for it, their opens done.

#include <sys/stat.h>

#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class FileClaims {
 public:
  // For a batch of `count` names, indexed from 0.
  explicit FileClaims(std::size_t count) : passed_(count, false) {}

  // Waits until every index before `index` has passed its turn, then takes
  // the file `file` on for `name`, or gives the name it was taken on for
  // already; the turn of `index` passes with it.
  std::optional<std::string> ClaimInTurn(std::size_t index, const struct stat& file, const std::string& name);

  // Takes `file` on for `name` at once, out of turn: for a name whose turn
  // has passed (looked up again, see ClaimTurn).
  std::optional<std::string> Claim(const struct stat& file, const std::string& name);

  // The turn of `index` passes without a claim.
  void Pass(std::size_t index);

 private:
  std::optional<std::string> ClaimLocked(const struct stat& file, const std::string& name);
  void PassLocked(std::size_t index);

  std::mutex mutex_;
  std::condition_variable turn_passed_;
  std::vector<bool> passed_;
  std::size_t next_turn_ = 0;  // the lowest index whose turn has not passed
  std::map<std::pair<dev_t, ino_t>, std::string> names_;
};
