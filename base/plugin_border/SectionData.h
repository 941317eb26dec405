#pragma once
// An image section: a rectangle of a texture with its texture coordinates and default
// drawing flags; the unit of sprites and GUI skins. Copied by value; the renderer fills
// it across the library border, so the layout is fixed.

#include <cstdint>

class KTexture;

namespace Korvo {

struct SectionData {
  // Bits 0 and 1 of the flags: rotation in quarter turns.
  static constexpr std::int32_t RotationMask = 3;

  // Recomputes left, right, top and bottom from the rectangle and the texture's integer
  // size; all four are 0 without a texture or with an empty texture size.
  void UpdateTexCoords(int textureWidth, int textureHeight);
  // True for a quarter or three-quarter turn, which trades width and height.
  bool IsQuarterTurn() const { return (flags & RotationMask) % 2 == 1; }
  // The size as drawn: a quarter or three-quarter turn trades width and height.
  std::int32_t DisplayWidth() const;
  std::int32_t DisplayHeight() const;
  // The texture coordinates (u, v) of the corners top left (a), top right (b), bottom
  // left (c) and bottom right (d) after the mirror flags (0x04 in u, 0x08 in v) and
  // then the rotation of the section's flags.
  static void GetCornerUVs(const SectionData& section, float a[2], float b[2], float c[2], float d[2]);

  KTexture* texture = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  std::int32_t flags = 0;
};

}  // namespace Korvo
