#pragma once

#include <string>

namespace Qor::Gamebase {

// The engine's frame notifications, always sent at once to the framework's listeners.
enum KFrameEventType {
  FrameRendererLoaded = 1,
  FrameSoundLoaded = 2,
  FrameInputLoaded = 3,
  FrameWindowResized = 4,
  FrameConsoleLine = 6,
  FrameShutDown = 8,
  FrameMusicLoaded = 9,
  FrameBeforeFullscreen = 10,
  FrameAfterFullscreen = 11,
};

struct tKFrameEvent {
  int type = 0;
  int param1 = 0;
  int param2 = 0;
  std::string text;
};

}  // namespace Qor::Gamebase
