#include "engine/app/FrameLoop.h"

namespace Korvo {
namespace {

// The host build has no window system: its message queue is over at once.
class EndedPump : public IMessagePump {
 public:
  bool PumpPending() override { return false; }
  bool WaitAndDispatch() override { return false; }
};

}  // namespace

IMessagePump& SystemMessagePump() {
  static EndedPump pump;
  return pump;
}

}  // namespace Korvo
