#pragma once
// A fresh GUI root per test, drawing with the recording renderer on an 800 by 600 back
// buffer, and a skinned component that records where it was asked to draw its content.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "base/plugin_border/KTexture.h"
#include "base/services/ServiceNames.h"
#include "gui/core/GUIComponent.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "tests/gui/FakeRenderer.h"

namespace Qor {
// For the tests' comparisons and messages.
inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}
inline void PrintTo(const Point& p, std::ostream* out) { *out << "(" << p.x << "," << p.y << ")"; }
}  // namespace Qor

namespace GUITest {

class Skinned : public GUIComponent {
 public:
  Skinned(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id = 0)
      : GUIComponent(x, y, width, height, id) {}
  ~Skinned() override {
    if (destroyed) ++*destroyed;
  }

  struct Content {
    Qor::Point origin;
    Qor::Rect clip;
  };
  std::vector<Content> contents;
  int frames = 0;
  int* destroyed = nullptr;

  void DisplayContent(GUIComponentDisplayer* displayer, std::int32_t x, std::int32_t y) override {
    contents.push_back(Content{Qor::Point{x, y}, displayer->CurrentClip()});
  }
  void DisplayFrame(GUIComponentDisplayer* displayer) override {
    ++frames;
    GUIComponent::DisplayFrame(displayer);
  }
};

// A texture of a size, for sections.
class FakeTexture : public KTexture {
 public:
  FakeTexture(std::uint32_t width, std::uint32_t height) {
    textureWidth = width;
    textureHeight = height;
  }
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

// A section of texture of a size.
inline Korvo::SectionData SectionOf(KTexture* texture, std::int32_t width, std::int32_t height,
                                    std::int32_t flags = 0) {
  Korvo::SectionData section;
  section.texture = texture;
  section.width = width;
  section.height = height;
  section.flags = flags;
  return section;
}

class RootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_unique<GUIComponentDisplayer>();
    ASSERT_EQ(Qor::GetEnvironment()->GetService(Qor::ServiceName::GUI), static_cast<Qor::IService*>(root.get()));
    root->SetRenderer(&renderer);
    root->Resize(800, 600);
  }
  void TearDown() override { root.reset(); }

  // A skinned component added at the top level (or to parent); the tree owns it.
  Skinned* AddSkinned(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      GUI::Component* parent = nullptr) {
    auto* component = new Skinned(x, y, width, height);
    if (parent) {
      parent->Add(component);
    } else {
      root->Add(component);
    }
    return component;
  }

  FakeRenderer renderer;
  std::unique_ptr<GUIComponentDisplayer> root;
};

}  // namespace GUITest
