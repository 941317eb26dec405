#pragma once
// Frame animations: lists of image-section names with lengths in milliseconds, the table
// that holds every animation of the loaded assets, and positions advanced by time.

#include <cstdint>
#include <string>
#include <vector>

namespace Korvo {

struct AnimationFrame {
  std::string section;
  // Milliseconds; 0 or -1 make a still frame.
  float length = 0.0f;
};

struct AnimationData {
  void AddFrame(const std::string& section, float length);

  bool flag = false;
  std::vector<AnimationFrame> frames;
};

// Every animation of the loaded assets; an Animation asset's id is its index here.
using AnimationTable = std::vector<AnimationData>;

struct AnimationPosition {
  std::int32_t id = 0;
  std::int32_t frame = 0;
  // Milliseconds spent in the current frame.
  float time = 0.0f;
};

// The section name of the position's current frame; the first frame's when the frame
// number is out of range; "" when the id is outside the table or it has no frames.
std::string AnimationFrameName(const AnimationTable& table, const AnimationPosition& position);
// Advances the position by elapsed milliseconds and names its (new) current frame.
std::string AdvanceAnimation(const AnimationTable& table, float elapsed, AnimationPosition& position);

}  // namespace Korvo
