#include "system/InterruptCleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only lock-free atomics and async-signal-safe calls are used from the handler.
char registered_name[PATH_MAX];
std::atomic<bool> name_valid{false};
std::atomic<int> defer_depth{0};
std::atomic<int> deferred_signal{0};

void EndAsSignalWould(int signal_number) {
  if (name_valid.load()) ::unlink(registered_name);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &fallback, nullptr);
  // Inside the handler the signal is blocked: let the raised one through.
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::raise(signal_number);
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

void RegisterTemporaryName(const char* path) {
  name_valid.store(false);
  if (std::strlen(path) >= sizeof registered_name) return;
  std::strcpy(registered_name, path);
  name_valid.store(true);
}

void ForgetTemporaryName() { name_valid.store(false); }

DeferInterrupts::DeferInterrupts() { defer_depth.fetch_add(1); }

DeferInterrupts::~DeferInterrupts() {
  if (defer_depth.fetch_sub(1) == 1) {
    const int signal_number = deferred_signal.exchange(0);
    if (signal_number != 0) EndAsSignalWould(signal_number);
  }
}
