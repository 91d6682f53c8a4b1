#pragma once
// Opening a file that may make open(2) wait: a FIFO waits for its other end
// (a reader for a writer, a writer for a reader), and some devices wait for
// a carrier. With a conversion's progress at hand, the wait ends when the
// user asks the conversion to stop; without it, open(2) waits as it always
// does, so that a command reading a FIFO gets its writer whenever it comes.

#include "stream/ConversionProgress.h"

// Opens `path` for reading, as open(2) with `flags` (O_RDONLY and others) does,
// and for a FIFO waits until its writer has written or gone. The descriptor
// ends up blocking. -1 with errno set on a failure, ECANCELED on a stop.
[[nodiscard]] int OpenForReadingStoppably(const char* path, int flags, const ConversionProgress* progress);

// Holds the write end of the FIFO `path` open once a reader has come, so that
// a later blocking open of the same FIFO for writing returns at once. Nothing
// is opened when `path` is no FIFO. -1 when there is nothing to hold (no FIFO,
// or no progress to stop the wait), ECANCELED in errno when the user stopped
// the wait; else a descriptor for the caller to close.
[[nodiscard]] int HoldFifoReader(const char* path, const ConversionProgress* progress);
