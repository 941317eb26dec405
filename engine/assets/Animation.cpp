#include "engine/assets/Animation.h"

#include <cmath>

namespace Korvo {

namespace {

const AnimationData* Find(const AnimationTable& table, const AnimationPosition& position) {
  if (position.id < 0 || static_cast<std::size_t>(position.id) >= table.size()) return nullptr;
  const AnimationData& animation = table[static_cast<std::size_t>(position.id)];
  return animation.frames.empty() ? nullptr : &animation;
}

bool InRange(const AnimationData& animation, std::int32_t frame) {
  return frame >= 0 && static_cast<std::size_t>(frame) < animation.frames.size();
}

bool IsStill(float length) { return length == 0.0f || length == -1.0f; }

// Length of one pass over all frames; 0 when a frame stops the animation anyway.
float CycleLength(const AnimationData& animation) {
  float total = 0.0f;
  for (const AnimationFrame& frame : animation.frames) {
    if (frame.length <= 0.0f) return 0.0f;
    total += frame.length;
  }
  return total;
}

}  // namespace

void AnimationData::AddFrame(const std::string& section, float length) { frames.push_back({section, length}); }

std::string AnimationFrameName(const AnimationTable& table, const AnimationPosition& position) {
  const AnimationData* animation = Find(table, position);
  if (animation == nullptr) return std::string();
  return animation->frames[InRange(*animation, position.frame) ? static_cast<std::size_t>(position.frame) : 0].section;
}

std::string AdvanceAnimation(const AnimationTable& table, float elapsed, AnimationPosition& position) {
  const AnimationData* animation = Find(table, position);
  if (animation == nullptr) return std::string();
  const auto& frames = animation->frames;
  if (InRange(*animation, position.frame) && IsStill(frames[static_cast<std::size_t>(position.frame)].length))
    return frames[static_cast<std::size_t>(position.frame)].section;
  if (!InRange(*animation, position.frame)) position.frame = 0;

  // Whole passes over the animation end where they began, so once the position stands at
  // the start of a frame only the remainder of a pass matters (a remainder of 0 is one whole
  // pass: the position ends at the end of the frame before). This also keeps tiny frame
  // lengths from stalling the loop in float arithmetic.
  const float cycle = CycleLength(*animation);
  for (;;) {
    const AnimationFrame& current = frames[static_cast<std::size_t>(position.frame)];
    if (current.length <= 0.0f) return current.section;
    if (position.time + elapsed <= current.length) {
      position.time += elapsed;
      return current.section;
    }
    elapsed -= current.length - position.time;
    position.time = 0.0f;
    position.frame = (static_cast<std::size_t>(position.frame) + 1 < frames.size()) ? position.frame + 1 : 0;
    if (!(elapsed > 0.0f)) return frames[static_cast<std::size_t>(position.frame)].section;
    if (cycle > 0.0f && elapsed > cycle) {
      elapsed = std::fmod(elapsed, cycle);
      if (elapsed == 0.0f) elapsed = cycle;
    }
  }
}

}  // namespace Korvo
