#pragma once
// What SIGINT, SIGTERM or SIGHUP may still do in the middle of a conversion:
// remove every temporary file that has a name (the output's fallback and the
// spill file of a long blank run, when their file system has no unnamed
// files), and wait for the few steps that must not be cut in two (putting the
// new file in place, writing over the target) before the process ends. A
// file with no name (O_TMPFILE) goes with the process by itself.

#include "system/Failure.h"

// Makes the signals above remove the registered temporary files and then end
// the process as the signal would. Installed by the vesprel-convert command;
// without it the registry is never consulted.
void InstallInterruptCleanup();

// Registers the file `name` in the directory `directory_fd` (which must stay
// open until it is forgotten) for removal on an interrupt. A handle for
// ForgetTemporaryName, or why not (then the caller must not make the file):
// ENAMETOOLONG for a name longer than a place holds, Reason::kNoCleanupPlace
// when all the places are taken.
[[nodiscard]] Result<int> RegisterTemporaryName(int directory_fd, const char* name);
// The descriptor the file is open by, closed before the file is removed: a
// FUSE file system keeps a removed file that is still open under a hidden
// name until it is closed.
void SetTemporaryFileDescriptor(int handle, int fd);
// Forgets it again (before it is renamed, linked or removed).
void ForgetTemporaryName(int handle);

// While one lives, an interrupt is held back, then delivered when it ends.
class DeferInterrupts {
 public:
  DeferInterrupts();
  ~DeferInterrupts();
  DeferInterrupts(const DeferInterrupts&) = delete;
  DeferInterrupts& operator=(const DeferInterrupts&) = delete;
};
