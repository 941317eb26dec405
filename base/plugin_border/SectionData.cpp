#include "base/plugin_border/SectionData.h"

namespace Korvo {

namespace {

bool IsQuarterTurn(std::int32_t flags) { return (flags & SectionData::RotationMask) % 2 == 1; }

}  // namespace

void SectionData::UpdateTexCoords(int textureWidth, int textureHeight) {
  if (texture == nullptr || textureWidth <= 0 || textureHeight <= 0) {
    left = right = top = bottom = 0.0f;
    return;
  }
  const float w = static_cast<float>(textureWidth);
  const float h = static_cast<float>(textureHeight);
  left = static_cast<float>(x) / w;
  right = static_cast<float>(x + width) / w;
  top = static_cast<float>(y) / h;
  bottom = static_cast<float>(y + height) / h;
}

std::int32_t SectionData::DisplayWidth() const { return IsQuarterTurn(flags) ? height : width; }

std::int32_t SectionData::DisplayHeight() const { return IsQuarterTurn(flags) ? width : height; }

}  // namespace Korvo
