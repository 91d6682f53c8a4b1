#pragma once
// A file about to be written over in place, as it was before anything
// touched it: its size and its access and modification times. Should the
// work stop before its content changes (no room, a reservation that failed
// part-way), the guard puts them back when it goes: the blocks a
// reservation took past the end are given back and the times are the old
// ones, so that a failure changes nothing a user could tell. Once the
// content starts to change, Dismiss() keeps the file as the writing leaves it.

#include <sys/stat.h>

#include "system/Failure.h"

class RestoreOnFailure {
 public:
  explicit RestoreOnFailure(int fd);
  ~RestoreOnFailure();
  RestoreOnFailure(const RestoreOnFailure&) = delete;
  RestoreOnFailure& operator=(const RestoreOnFailure&) = delete;

  // False when the file's state could not be read: nothing can be put back;
  // looked() says why.
  explicit operator bool() const { return known_; }
  const Status& looked() const { return looked_; }
  off_t size() const { return before_.st_size; }
  const struct stat& before() const { return before_; }

  // Gives back at once the blocks held past the old end (cuts the file to
  // its old size); the times are put back later, by the guard.
  Status GiveBackBlocks() const;
  // Puts the old modification time back at once, where this user may set
  // times (the owner, or root); the change time stays as the system set it.
  void PutBackModificationTime() const;
  void Dismiss() { fd_ = -1; }

 private:
  int fd_;
  struct stat before_ {};
  Status looked_;
  bool known_;  // after before_, which its initialiser fills
};
