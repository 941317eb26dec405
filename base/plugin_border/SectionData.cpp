/*
 * Turns a section's pixel rectangle into texture coordinates and hands them out per drawn corner.
 * UpdateTexCoords has to run again after the rectangle or the texture changes, because
 * GetCornerUVs reads the stored left, right, top and bottom. The flags change the corners and the
 * displayed size, not the stored coordinates.
 */
#include "base/plugin_border/SectionData.h"

#include <algorithm>

namespace Korvo {

namespace {

struct CornerUV {
  float u;
  float v;
};

constexpr std::int32_t MirrorU = 0x04;
constexpr std::int32_t MirrorV = 0x08;

}  // namespace

// With stored coordinates from 0 to 1 and flags 5 (mirror in u, one turn), b is mirrored from (1,
// 0) to (0, 0), and the turn then hands that to a.
void SectionData::GetCornerUVs(const SectionData& section, float a[2], float b[2], float c[2], float d[2]) {
  CornerUV A{section.left, section.top}, B{section.right, section.top};
  CornerUV C{section.left, section.bottom}, D{section.right, section.bottom};
  if (section.flags & MirrorU) {
    std::swap(A, B);
    std::swap(C, D);
  }
  if (section.flags & MirrorV) {
    std::swap(A.v, C.v);
    std::swap(B.v, D.v);
  }
  // Each quarter turn takes every corner's coordinates from its neighbour: A <- B,
  // B <- D, D <- C, C <- A.
  for (int turn = 0; turn < (section.flags & RotationMask); ++turn) {
    // A is overwritten first, but C needs its old value last.
    const CornerUV oldA = A;
    A = B;
    B = D;
    D = C;
    C = oldA;
  }
  float* out[4] = {a, b, c, d};
  const CornerUV corners[4] = {A, B, C, D};
  for (int i = 0; i < 4; ++i) {
    out[i][0] = corners[i].u;
    out[i][1] = corners[i].v;
  }
}

void SectionData::UpdateTexCoords(int textureWidth, int textureHeight) {
  if (texture == nullptr || textureWidth <= 0 || textureHeight <= 0) {
    left = right = top = bottom = 0.0f;
    return;
  }
  const float w = static_cast<float>(textureWidth);
  const float h = static_cast<float>(textureHeight);
  // x 32 and width 64 in a texture 256 wide give left 0.125 and right 0.375.
  left = static_cast<float>(x) / w;
  right = static_cast<float>(x + width) / w;
  top = static_cast<float>(y) / h;
  bottom = static_cast<float>(y + height) / h;
}

std::int32_t SectionData::DisplayWidth() const { return IsQuarterTurn() ? height : width; }

std::int32_t SectionData::DisplayHeight() const { return IsQuarterTurn() ? width : height; }

}  // namespace Korvo
