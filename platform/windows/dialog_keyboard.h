// The dialog keyboard interface's parts that the dialog manager shares.
#pragma once

#include "windows/windows.h"

#include <vector>

// The controls that Tab visits now, in template order: WS_TABSTOP controls
// that are shown (with the dialog) and enabled.
std::vector<HWND> TabStopsOf(HWND hDlg);

// Tells IsDialogMessage whether Shift is down for the key being handled, for
// the life of this object; otherwise it asks Qt.
class ShiftStateForKey {
 public:
  explicit ShiftStateForKey(bool down);
  ~ShiftStateForKey();
  ShiftStateForKey(const ShiftStateForKey&) = delete;
  ShiftStateForKey& operator=(const ShiftStateForKey&) = delete;
};
