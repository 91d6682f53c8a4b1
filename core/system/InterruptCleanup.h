#pragma once
// What SIGINT, SIGTERM or SIGHUP may still do in the middle of a conversion:
// remove the one temporary file that has a name, and wait for the few steps
// that must not be cut in two (putting the new file in place, writing over
// the target) before the process ends. A file with no name (O_TMPFILE) goes
// with the process by itself, so only the named fallback is registered.

// Makes the signals above remove the registered temporary file and then end
// the process as the signal would. Installed by the vesprel-convert command;
// without it the registry is never consulted.
void InstallInterruptCleanup();

// The temporary file that an interrupt should remove (copied; one at a time).
void RegisterTemporaryName(const char* path);
// Forgets it again (before it is renamed, linked or removed).
void ForgetTemporaryName();

// While one lives, an interrupt is held back, then delivered when it ends.
class DeferInterrupts {
 public:
  DeferInterrupts();
  ~DeferInterrupts();
  DeferInterrupts(const DeferInterrupts&) = delete;
  DeferInterrupts& operator=(const DeferInterrupts&) = delete;
};
