#pragma once
// The render frame: the display mode and the main window's handle, and the notices of
// a new client size or display mode for whoever handles them (the GUI root).

#include "base/events/Events.h"
#include "base/plugin_border/Service.h"

namespace Qor {

enum RenderFrameEventType { RenderFrameResized = 1, RenderFrameModeChanged = 3 };

struct tRenderFrameEvent {
  int type = 0;
  int width = 0;
  int height = 0;
  int reserved = 0;
};

class RenderFrame : public EventHandler<tRenderFrameEvent>, public Service::Service {
 public:
  int width = 0;
  int height = 0;
  int format = 0;  // an ImageFormat value
  bool fullscreen = false;
  void* window = nullptr;

  // Type 1: the client area is now width by height.
  void SendResized(int w, int h) { SendEvent(tRenderFrameEvent{RenderFrameResized, w, h, 0}); }
  // Type 3: the display mode changed.
  void SendModeChanged() { SendEvent(tRenderFrameEvent{RenderFrameModeChanged, 0, 0, 0}); }
};

}  // namespace Qor
