#pragma once
// The existing file an output names, open for writing since the start, and
// what is known of it: the routes that replace it or write over it look at
// it through this, never by a name looked up anew. Where it is the input
// (bound), it was locked before it was read and must be as it was then.

#include <sys/stat.h>

#include <string>

#include "output/OutputName.h"
#include "system/Failure.h"
#include "system/FdIo.h"
#include "system/FileLock.h"

struct ExistingTarget {
  OutputName name;
  UniqueFd fd;
  struct stat info {};
  bool through_link = false;     // the name is a symbolic link to it
  bool bound = false;            // it is the input, locked since before it was read
  struct stat locked_state {};   // bound: the input as it was once locked
  LockPatience patience;

  // The name leads to it still and, where it is the input, it is as it was
  // when locked (or, with `earlier`, as it was then): Reason::kGone,
  // kReplaced or kChanged otherwise.
  Status NameStillRefersToIt() const { return NameStillRefersToIt(locked_state); }
  Status NameStillRefersToIt(const struct stat& earlier) const;
  // After an exchange of names, the file that left the name (now at
  // `moved_to`) must be this one, and where it is the input, its content as
  // it was when locked.
  Status MovedOutAsLocked(const std::string& moved_to) const;
  // Waits for its lock as long as the conversion's patience allows; a file
  // system that keeps no locks is written unlocked.
  Status Lock() const;
  // Whether this user may rename over it in its folder (a sticky folder
  // allows only the file's owner, the folder's owner and root).
  bool RenameAllowed(const struct stat& as_now) const;
};
