#pragma once

#include "engine/app/FrameLoop.h"

namespace Korvo {

// The Windows message queue of the calling thread.
class Win32MessagePump : public IMessagePump {
 public:
  bool PumpPending() override;
  bool WaitAndDispatch() override;
};

}  // namespace Korvo
