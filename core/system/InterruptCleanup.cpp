#include "system/InterruptCleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A conversion has at most two named temporary files at once (its output's
// and a spill file), but vesprel-convert -i keeps the converted copies of up
// to a few hundred files waiting for one flush of their file system, each a
// named file where the file system has no unnamed ones. Places never used
// cost no memory that is touched.
constexpr int kPlaces = 1024;

enum PlaceState : int { kFree, kFilling, kValid };

// Only lock-free atomics and async-signal-safe calls are used from the handler.
struct Place {
  std::atomic<int> state{kFree};
  int directory_fd = -1;
  std::atomic<int> file_fd{-1};
  char name[NAME_MAX + 1] = {};
};
Place places[kPlaces];
std::atomic<int> defer_depth{0};
std::atomic<int> deferred_signal{0};

void RemoveRegisteredFiles() {
  for (Place& place : places) {
    if (place.state.load() != kValid) continue;
    const int fd = place.file_fd.load();
    if (fd >= 0) ::close(fd);
    ::unlinkat(place.directory_fd, place.name, 0);
  }
}

void EndAsSignalWould(int signal_number) {
  RemoveRegisteredFiles();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &fallback, nullptr);
  // Inside the handler the signal is blocked: let the raised one through.
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  // Should raise fail, _exit below still ends the process with the signal's status.
  static_cast<void>(::raise(signal_number));
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + signal_number);  // not reached: the default action ends the process
}

void OnInterrupt(int signal_number) {
  if (defer_depth.load() > 0) {
    deferred_signal.store(signal_number);
    return;
  }
  EndAsSignalWould(signal_number);
}

}  // namespace

void InstallInterruptCleanup() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kSignals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kSignals) {
    // A signal the caller ignores (nohup, a background job) stays ignored.
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

Result<int> RegisterTemporaryName(int directory_fd, const char* name) {
  if (std::strlen(name) >= sizeof places[0].name) return Failure::System(ENAMETOOLONG);
  for (int handle = 0; handle < kPlaces; ++handle) {
    Place& place = places[handle];
    int expected = kFree;
    if (!place.state.compare_exchange_strong(expected, kFilling)) continue;
    place.directory_fd = directory_fd;
    place.file_fd.store(-1);
    std::strcpy(place.name, name);
    place.state.store(kValid);
    return handle;
  }
  return Failure::Because(Reason::kNoCleanupPlace);
}

void SetTemporaryFileDescriptor(int handle, int fd) {
  if (handle >= 0 && handle < kPlaces) places[handle].file_fd.store(fd);
}

void ForgetTemporaryName(int handle) {
  if (handle >= 0 && handle < kPlaces) places[handle].state.store(kFree);
}

DeferInterrupts::DeferInterrupts() { defer_depth.fetch_add(1); }

DeferInterrupts::~DeferInterrupts() {
  if (defer_depth.fetch_sub(1) == 1) {
    const int signal_number = deferred_signal.exchange(0);
    if (signal_number != 0) EndAsSignalWould(signal_number);
  }
}
