#pragma once
// What the engine's frame needs from the GUI root (the service "GUI"): its per-frame
// update, drawing of the top-level components with the frame's renderer, deletion of
// the whole tree at shut-down, the default font and edge skin from the loaded assets,
// letting go of what a departing renderer made, and its output events for the state
// manager. The GUI root implements it; the engine never sees the GUI's own classes.

#include <cstdint>
#include <vector>

#include "base/events/Events.h"
#include "base/plugin_border/IFont.h"
#include "base/plugin_border/KRenderer.h"
#include "base/plugin_border/SectionData.h"
#include "engine/states/OutputEvent.h"

namespace Korvo {

class IGUIRoot {
 public:
  virtual ~IGUIRoot() = default;
  // Once per frame, after the state stack.
  virtual void Update(float elapsed) = 0;
  virtual void SetRenderer(KRenderer* renderer) = 0;
  // The drawing surface's size in pixels; every component hears it.
  virtual void Resize(std::int32_t width, std::int32_t height) = 0;
  // The picture of the first top-level screen, over the whole surface.
  virtual void DisplayBackground() = 0;
  // At exit: the background's tiles are destroyed through the renderer that made them
  // only while it is the loaded one (null: none), then forgotten.
  virtual void ReleaseBackground(KRenderer* loaded) = 0;
  // Draws a top-level component (a state's screen) with its children.
  virtual void DisplayTopLevel(GUI::Component* component) = 0;
  // Draws the top-level components not in drawn, in their order, each after restoring
  // the viewport.
  virtual void DisplayOtherTopLevel(const std::vector<GUI::Component*>& drawn, const Viewport& restore) = 0;
  // Deletes every top-level component and destroys them.
  virtual void DeleteTopLevel() = 0;
  virtual void SetDefaultFont(KFont* font) = 0;
  // Edge skin piece index (0 to 7 from the assets) that new components copy.
  virtual void SetDefaultSection(int index, const SectionData& section) = 0;
  // Forgets every font and section texture: the renderer that made them is going.
  virtual void DropRendererResources() = 0;
  // The producer of the root's output events (posted outputs of every component).
  virtual Qor::IEventProducer<GUI::OutputEvent>* OutputProducer() = 0;
};

}  // namespace Korvo
