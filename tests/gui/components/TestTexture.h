#pragma once
// A texture of a size for the display control tests, and a renderer that makes them.

#include <memory>
#include <string>
#include <vector>

#include "base/plugin_border/KTexture.h"
#include "tests/gui/FakeRenderer.h"

namespace GUITest {

class TestTexture : public KTexture {
 public:
  TestTexture(std::uint32_t width = 64, std::uint32_t height = 64) {
    textureWidth = width;
    textureHeight = height;
  }
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

// Makes textures and records their creation and destruction.
class TextureRenderer : public FakeRenderer {
 public:
  KTexture* CreateTexture(int width, int height, Qor::Graphic::ImageFormat, int, bool) override {
    calls.push_back("Create " + std::to_string(width) + "x" + std::to_string(height));
    made.push_back(std::make_unique<TestTexture>(width, height));
    return made.back().get();
  }
  bool CopyDataToTexture(KTexture*, const Qor::Graphic::ImageData*, std::uint32_t, int) override { return true; }
  void DestroyTexture(KTexture*) override { calls.push_back("Destroy"); }

  int Count(const std::string& prefix) const {
    int count = 0;
    for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  std::vector<std::unique_ptr<TestTexture>> made;
};

}  // namespace GUITest
