/*
 * Drains the calling thread's message queue or waits for one message, reporting false on WM_QUIT
 * or an error.
 */
#include "engine/platform/Win32MessagePump.h"

#include <windows.h>

namespace Korvo {

bool Win32MessagePump::PumpPending() {
  MSG message;
  // Peeking first keeps GetMessageA from blocking on an empty queue.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    BOOL result = GetMessageA(&message, nullptr, 0, 0);
    if (result == 0 || result == -1) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

bool Win32MessagePump::WaitAndDispatch() {
  MSG message;
  BOOL result = GetMessageA(&message, nullptr, 0, 0);
  if (result == 0 || result == -1) return false;
  // Dialog keys such as Tab go to the parent first; a message handled there must not be dispatched
  // again.
  if (!IsDialogMessageA(GetParent(message.hwnd), &message)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

}  // namespace Korvo

namespace Korvo {

IMessagePump& SystemMessagePump() {
  static Win32MessagePump pump;
  return pump;
}

}  // namespace Korvo
