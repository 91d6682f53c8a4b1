// The program's queue of posted messages, and waiting on Qt's event loop until
// something happens.
#pragma once

#include "windows/windows.h"

// Takes the next posted message into *msg: messages in the order posted, and
// WM_QUIT once no other is left. Messages for windows destroyed since they
// were posted are dropped. false when there is nothing to take.
[[nodiscard]] bool TakePostedMessage(MSG* msg);
// Whether the quit message has been posted and not taken yet.
[[nodiscard]] bool QuitPending();
// Processes window-system events, waiting for one when none is pending.
void ProcessEventsOrWait();
// Makes a wait in ProcessEventsOrWait return, so its caller looks again.
void WakeMessageLoop();
