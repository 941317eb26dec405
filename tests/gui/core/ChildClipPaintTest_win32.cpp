// With the real renderer: a child reaching past its parent's client area paints only
// inside it, and the root's clip is the viewport Vellor draws into. Pixels are read back
// from the renderer's own screenshot.
#include <gtest/gtest.h>

#include <cstdint>

#include "gui/core/GUIComponent.h"
#include "tests/gui/support/VellorGuiRig.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kGreen = 0xFF00C000;
constexpr std::uint32_t kRed = 0xFFFF0000;

// A component that fills its whole rectangle with one colour: no edges, no skin.
GUIComponent* Filled(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t colour) {
  auto* component = new GUIComponent(x, y, width, height, 0);
  component->ModifyEdge(0, ~0u);
  component->SetColour(GUI::ColourButtonFace, colour);
  return component;
}

TEST(ChildClipPaint, AChildPartlyOutsideItsParentPaintsNothingOutsideIt) {
  VellorGuiRig rig(kWidth, kHeight);
  ASSERT_NE(rig.Root(), nullptr) << "Vellor.dll could not be loaded or could not make its device";
  // The parent covers (20, 20) to (80, 60); the child (60, 40) to (120, 100) would reach
  // past its right and bottom edges.
  GUIComponent* parent = Filled(20, 20, 60, 40, kGreen);
  rig.Root()->Add(parent);
  parent->Add(Filled(40, 20, 60, 60, kRed));

  const Screenshot shot = rig.Draw(parent, "gui-child-clip.tga", kClear);
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  struct Sample {
    int x, y;
    std::uint32_t colour;
    const char* where;
  };
  const Sample samples[] = {
      {30, 30, kGreen, "parent only"},
      {79, 59, kRed, "the child's last pixel inside the parent"},
      {60, 40, kRed, "the child's first pixel"},
      {80, 50, kClear, "right of the parent"},
      {70, 60, kClear, "below the parent"},
      {110, 90, kClear, "far inside the child, outside the parent"},
      {119, 99, kClear, "the child's last pixel"},
      {10, 10, kClear, "outside both"},
  };
  for (const Sample& s : samples)
    EXPECT_EQ(shot.At(s.x, s.y), s.colour & 0xFFFFFF) << s.where << " at " << s.x << "," << s.y;
}

}  // namespace
