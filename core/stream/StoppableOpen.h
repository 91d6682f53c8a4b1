#pragma once
// Opening a file that may make open(2) wait: a FIFO waits for its other end
// (a reader for a writer, a writer for a reader), and some devices wait for
// a carrier. With a conversion's progress at hand, the wait ends when the
// user asks the conversion to stop; without it, open(2) waits as it always
// does, so that a command reading a FIFO gets its writer whenever it comes.

#include "stream/ConversionProgress.h"
#include "system/FdIo.h"

// Opens `path` for reading, as open(2) with `flags` (O_RDONLY and others) does,
// and for a FIFO waits until its writer has written or gone. The descriptor
// ends up blocking. A stop fails with Reason::kStopped.
FdResult OpenForReadingStoppably(const char* path, int flags, const ConversionProgress* progress);

// Holds the write end of the FIFO `path` open once a reader has come, so that
// a later blocking open of the same FIFO for writing returns at once. An
// empty descriptor when there is nothing to hold (no FIFO, no progress to
// stop the wait, or a failure that the real open will report); a failure
// with Reason::kStopped when the user stopped the wait; else a descriptor
// for the caller to close. While it waits, `progress` says so.
FdResult HoldFifoReader(const char* path, ConversionProgress* progress);
