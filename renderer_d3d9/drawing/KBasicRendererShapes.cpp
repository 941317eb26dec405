// Compound shapes and image sections, built on the primitive operations of the device class.
#include <utility>

#include "renderer_d3d9/drawing/KBasicRenderer.h"
#include "renderer_d3d9/resources/Mesh.h"

namespace {

using Colour = KRenderer::Colour;

// Gives all corners the texture point (0, 0), so the plain shapes can go through the textured
// calls. It has room for four corners of u and v, and the triangle calls pass the same array.
constexpr float kNoTexCoords[8] = {};

// Section flags.
constexpr int kCentreX = 0x10;
constexpr int kCentreY = 0x20;
// For this flag and the next the given coordinate is the last row or column covered: y = 100 with
// a height of 16 becomes 100 + 1 - 16 = 85, so rows 85 to 100 are drawn.
constexpr int kBottomRow = 0x40;
constexpr int kRightColumn = 0x80;

// The twelve edges of a box between its corners 0 to 3 (one face) and 4 to 7 (the other).
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                  {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// A plain float array cannot be assigned as a whole; wrapped in a struct it can, which the loops
// that fill corners rely on.
struct Point3 {
  float v[3];
};

}  // namespace

void KBasicRenderer::RenderQuad2d(int x, int y, int w, int h, Colour colour1, Colour colour2, Colour colour3,
                                  Colour colour4, float z) {
  RenderTexturedQuad2d(x, y, w, h, kNoTexCoords, colour1, colour2, colour3, colour4, z);
}

void KBasicRenderer::RenderTriangle2d(const int p1[2], const int p2[2], const int p3[2], Colour colour1,
                                      Colour colour2, Colour colour3, float z) {
  RenderTexturedTriangle2d(p1, p2, p3, kNoTexCoords, colour1, colour2, colour3, z);
}

void KBasicRenderer::RenderTriangle3d(const float p1[3], const float p2[3], const float p3[3], Colour colour1,
                                      Colour colour2, Colour colour3) {
  RenderTexturedTriangle3d(p1, p2, p3, kNoTexCoords, colour1, colour2, colour3);
}

// The outline lies within the size: at x = 10 with a width of 5 the right side is at 10 + 5 - 1 =
// 14, the last column covered.
void KBasicRenderer::RenderRect2d(const int position[2], const int size[2], Colour colour, float z) {
  const int x = position[0];
  const int y = position[1];
  const int r = x + size[0] - 1;
  const int b = y + size[1] - 1;
  const int corners[4][2] = {{x, y}, {r, y}, {r, b}, {x, b}};
  const int lines[4][2] = {{0, 1}, {1, 2}, {0, 3}, {3, 2}};
  for (const auto& line : lines) RenderLine2d(corners[line[0]], corners[line[1]], colour, colour, z);
}

void KBasicRenderer::RenderRect3d(const float position[3], const float size[2], Colour colour) {
  const float x0 = position[0];
  const float y0 = position[1];
  const float z = position[2];
  // Unlike in RenderRect2d no 1 is taken off, as sizes here are distances in space and not counts
  // of pixels.
  const float x1 = x0 + size[0];
  const float y1 = y0 + size[1];
  const float p1[3] = {x0, y0, z};
  const float p2[3] = {x1, y0, z};
  const float p3[3] = {x1, y1, z};
  const float p4[3] = {x0, y1, z};
  RenderQuadOutline3d(p1, p2, p3, p4, colour);
}

// The points must go round the outline, since each is joined to the next and the last to the
// first. The filled quads take another order: their second and third points are both neighbours of
// the first, and the fourth lies opposite it.
void KBasicRenderer::RenderQuadOutline3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                         Colour colour) {
  RenderLine3d(p1, p2, colour, colour);
  RenderLine3d(p2, p3, colour, colour);
  RenderLine3d(p3, p4, colour, colour);
  RenderLine3d(p4, p1, colour, colour);
}

void KBasicRenderer::RenderBoxOutline3d(const float min[3], const float max[3], Colour colour) {
  // Corners 0 to 3 at z = min, 4 to 7 at z = max, each ring in the order
  // (min.x, min.y), (min.x, max.y), (max.x, max.y), (max.x, min.y).
  Point3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const int ring = i % 4;
    // For i = 6 the ring position is 2, which gives (max.x, max.y, max.z); i = 3 gives (max.x,
    // min.y, min.z). kBoxEdges needs matching positions in both rings, because it joins corner i
    // to corner i + 4.
    corners[i] = {{ring >= 2 ? max[0] : min[0], (ring == 1 || ring == 2) ? max[1] : min[1], i < 4 ? min[2] : max[2]}};
  }
  for (const auto& edge : kBoxEdges) RenderLine3d(corners[edge[0]].v, corners[edge[1]].v, colour, colour);
}

// Prefers the eight stored corners, which need not be parallel to the axes, and falls back to min
// and max. The stored corners must be numbered as kBoxEdges expects, in two rings of four.
void KBasicRenderer::RenderBoundingBox(const BoundingBox* box, Colour colour) {
  if (!box) return;
  if (!box->cornersValid) {
    RenderBoxOutline3d(box->min, box->max, colour);
    return;
  }
  for (const auto& edge : kBoxEdges) RenderLine3d(box->corners[edge[0]], box->corners[edge[1]], colour, colour);
}

void KBasicRenderer::RenderBox3d(const float position[3], const float size[3], Colour colour) {
  const float x[2] = {position[0], position[0] + size[0]};
  const float y[2] = {position[1], position[1] + size[1]};
  const float z[2] = {position[2], position[2] + size[2]};
  // Per face, its four corners as (x, y, z) choices of 0 (position) or 1 (position + size).
  static constexpr int kFaces[6][4][3] = {
      {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}}, {{1, 1, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 1}},
      {{1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
      {{0, 1, 1}, {1, 1, 1}, {0, 1, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}};
  static constexpr float kWholeTexture[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
  for (const auto& face : kFaces) {
    Point3 p[4];
    // With position (1, 2, 3) and size (4, 5, 6) the choice (0, 1, 0) gives x[0] = 1, y[1] = 7 and
    // z[0] = 3.
    for (int i = 0; i < 4; ++i) p[i] = {{x[face[i][0]], y[face[i][1]], z[face[i][2]]}};
    RenderTexturedQuad3d(p[0].v, p[1].v, p[2].v, p[3].v, kWholeTexture, colour, colour, colour, colour);
  }
}

void KBasicRenderer::RenderQuad3dSized(const float position[3], const float size[2], float u0, float v0, float u1,
                                       float v1, Colour colour1, Colour colour2, Colour colour3, Colour colour4) {
  const float x0 = position[0];
  const float y0 = position[1];
  const float z = position[2];
  const float p2[3] = {x0 + size[0], y0, z};
  const float p3[3] = {x0, y0 + size[1], z};
  const float p4[3] = {x0 + size[0], y0 + size[1], z};
  RenderQuad3dTexRect(position, p2, p3, p4, u0, v0, u1, v1, colour1, colour2, colour3, colour4);
}

void KBasicRenderer::RenderColouredQuad3dSized(const float position[3], const float size[2], Colour colour1,
                                               Colour colour2, Colour colour3, Colour colour4) {
  RenderQuad3dSized(position, size, 0.0f, 0.0f, 0.0f, 0.0f, colour1, colour2, colour3, colour4);
}

void KBasicRenderer::RenderColouredQuad3d(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                                          Colour colour1, Colour colour2, Colour colour3, Colour colour4) {
  RenderQuad3dTexRect(p1, p2, p3, p4, 0.0f, 0.0f, 1.0f, 1.0f, colour1, colour2, colour3, colour4);
}

// With align set, quad.x and quad.y must already hold the anchor point, because they are shifted
// in place; without it they are left alone. A null section returns false before the texture is
// touched, and the callers then draw nothing.
bool KBasicRenderer::PrepareSection(const Korvo::SectionData* section, int w, int h, int flags, bool align,
                                    SectionQuad& quad) {
  if (!section) return false;
  SetTexture(0, section->texture);
  quad.w = w == FromSection ? section->width : w;
  quad.h = h == FromSection ? section->height : h;
  if (flags == FromSection) flags = section->flags;
  // The flags may be the caller's own, so they go into a copy and the section itself stays
  // unchanged.
  Korvo::SectionData oriented = *section;
  oriented.flags = flags;
  if (align) {
    // The swap comes first because the shifts need the size as drawn: a 32 by 16 section turned a
    // quarter becomes 16 by 32, so centring moves it left by 8 and up by 16.
    if (oriented.IsQuarterTurn()) std::swap(quad.w, quad.h);
    if (flags & kCentreX) quad.x -= quad.w / 2;
    if (flags & kCentreY) quad.y -= quad.h / 2;
    if (flags & kBottomRow) quad.y += 1 - quad.h;
    if (flags & kRightColumn) quad.x += 1 - quad.w;
  }
  float* uv = quad.texCoords;
  Korvo::SectionData::GetCornerUVs(oriented, &uv[0], &uv[2], &uv[4], &uv[6]);
  return true;
}

void KBasicRenderer::RenderTextureSection3d(const float p1[3], const float p2[3], const float p3[3],
                                            const float p4[3], const Korvo::SectionData* section, Colour colour1,
                                            Colour colour2, Colour colour3, Colour colour4, int flags) {
  SectionQuad quad;
  // The caller's corners fix place and size, so nothing is aligned and the size in quad goes
  // unused; the flags still go into the texture coordinates.
  if (!PrepareSection(section, FromSection, FromSection, flags, false, quad)) return;
  RenderTexturedQuad3d(p1, p2, p3, p4, quad.texCoords, colour1, colour2, colour3, colour4);
}

void KBasicRenderer::RenderTextureSection2d(int x, int y, const Korvo::SectionData* section, Colour colour1,
                                            Colour colour2, Colour colour3, Colour colour4, int w, int h, int flags,
                                            float z) {
  SectionQuad quad;
  quad.x = x;
  quad.y = y;
  if (!PrepareSection(section, w, h, flags, true, quad)) return;
  RenderTexturedQuad2d(quad.x, quad.y, quad.w, quad.h, quad.texCoords, colour1, colour2, colour3, colour4, z);
}

void KBasicRenderer::RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour,
                                                  int w, int h, int flags, float z) {
  RenderTextureSection2d(x, y, section, colour, colour, colour, colour, w, h, flags, z);
}
