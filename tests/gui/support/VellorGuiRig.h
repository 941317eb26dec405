#pragma once
// A GUI root drawing through the real renderer Vellor into a hidden window; each frame is
// read back from the renderer's own screenshot. Windows only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/core/GUIComponentDisplayer.h"
#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

class VellorGuiRig {
 public:
  VellorGuiRig(int width, int height) : window_(width, height) {
    KRenderer* renderer = harness_.renderer;
    if (!renderer || !renderer->Create(width, height, 32, window_.handle, false, VellorHarness::Environment())) return;
    root_ = std::make_unique<GUIComponentDisplayer>();
    root_->SetRenderer(renderer);
    root_->Resize(width, height);
  }
  ~VellorGuiRig() {
    if (root_) {
      root_->DeleteChildren(false);
      root_->SetRenderer(nullptr);
      root_.reset();
    }
    for (const std::string& name : shots_) VellorHarness::RemoveProgramFile(name.c_str());
  }

  // Null when Vellor.dll could not be loaded or could not make its device.
  GUIComponentDisplayer* Root() { return root_.get(); }

  // Clears to clear (0xAARRGGBB), draws top through the root and reads the frame back
  // from the screenshot file name; a screenshot of size 0 when the frame failed.
  Screenshot Draw(GUI::Component* top, const char* name, std::uint32_t clear) {
    VellorHarness::RemoveProgramFile(name);
    shots_.emplace_back(name);
    const bool drawn = harness_.Frame(name, [&](KRenderer& r) {
      r.SetState(RenderStateType::ClearColour, static_cast<int>(clear), 0);
      r.Clear(true, true);
      r.SetState(RenderStateType::DepthTest, StateOff, 0);
      r.SetState(RenderStateType::Lighting, StateOff, 0);
      r.SetState(RenderStateType::Cull, CullNone, 0);
      root_->DisplayTopLevel(top);
    });
    return Screenshot(drawn ? VellorHarness::ReadProgramFile(name) : std::vector<std::uint8_t>{});
  }

 private:
  TestWindow window_;
  VellorHarness harness_;
  std::unique_ptr<GUIComponentDisplayer> root_;
  std::vector<std::string> shots_;
};
