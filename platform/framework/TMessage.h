// The message record that the framework hands to every message and command
// handler, by reference.
#pragma once

#include "windows/windows.h"

// Command dispatch: the command of the control with ID n goes to the handler
// that a window's command table binds to the message number ID_FIRST + n.
constexpr UINT ID_FIRST = 0x8000;

struct TMessage {
  // The two words of LParam. For WM_COMMAND, Hi is the notification code.
  struct TWords {
    WORD Lo = 0;
    WORD Hi = 0;
  };

  TMessage() = default;
  TMessage(HWND AReceiver, UINT AMessage, WPARAM AWParam, LPARAM ALParam)
      : Receiver(AReceiver), Message(AMessage), WParam(AWParam), LParam(ALParam),
        LP{LOWORD(ALParam), HIWORD(ALParam)} {}

  HWND Receiver = nullptr;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  TWords LP;
  LRESULT Result = 0;
};
