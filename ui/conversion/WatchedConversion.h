#pragma once
// Runs a conversion on a worker thread while the calling (window) thread goes
// on painting and answering the window manager. The owner window takes no
// input meanwhile; after a second a progress box owned by it names the input
// and shows how far the conversion has come, or what it waits for, with a
// Stop button. Stop ends every wait of the
// conversion; the box stays, showing that it stops, until the worker thread
// has ended. A close request for the owner meanwhile stops the conversion,
// and the owner is closed (WM_CLOSE, posted) once it has ended.

#include "engine/ConversionResult.h"
#include "stream/StreamConversion.h"
#include "windows/windows.h"

#include <functional>
#include <string>

using WatchedJob = std::function<std::int32_t(const ConversionOptions& options)>;

// The two files the job converts, as the job names them.
struct WatchedFiles {
  std::string input;
  std::string output;
};

// The job's result; kResultStopped when the user stopped it or asked the
// owner to close. Without a thread
// to be had, the job runs here, unwatched.
std::int32_t RunWatchedConversion(HWND owner, const WatchedFiles& files, const WatchedJob& job);

// How long a conversion runs before its progress box appears: a second, or
// less for a test that should not wait that long.
inline constexpr int kProgressBoxDelayMs = 1000;
void SetProgressBoxDelay(int milliseconds);
