#pragma once
// An exclusive lock on a whole file, held by an open file description (OFD
// lock): two processes, or two descriptors in one process, that lock the
// same inode wait for each other, whatever name each opened it by. Released
// when the descriptor is closed.

#include "system/Failure.h"

// Waits for the lock on the file `fd`, which must be open for writing.
Status LockWholeFile(int fd);
