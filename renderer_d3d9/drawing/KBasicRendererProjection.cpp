// Projection of points between world space and back-buffer pixels, with
// M = world x view x projection (row vectors).
#include "renderer_d3d9/drawing/KBasicRenderer.h"

namespace {

// With row vectors the world matrix applies first, then view, then projection. The second call
// uses m as both operand and destination, so multiply has to allow that.
Qor::matrix4 Combined(const Qor::matrix4& projection, const Qor::matrix4& view, const Qor::matrix4& world) {
  Qor::matrix4 m;
  world.multiply(m, view);
  return m.multiply(m, projection);
}

// (x, y, z, 1) x m, divided by its w; false (out unchanged) when w is 0.
bool TransformPoint(const Qor::matrix4& m, const float in[3], float out[3]) {
  float result[4];
  for (int c = 0; c < 4; ++c) result[c] = in[0] * m.at(0, c) + in[1] * m.at(1, c) + in[2] * m.at(2, c) + m.at(3, c);
  // Tested before out is written, because UnprojectPoint passes the caller's own point as out and
  // promises to leave it unchanged on failure. Only an exact 0 is refused; a negative w is divided
  // as well.
  if (result[3] == 0.0f) return false;
  for (int c = 0; c < 3; ++c) out[c] = result[c] / result[3];
  return true;
}

// A point whose w is 0 (in the plane of the eye) has no place on the screen: it stays.
float* ProjectWith(float point[3], const Viewport& vp, const Qor::matrix4& m) {
  float clip[3];
  if (!TransformPoint(m, point, clip)) {
    Qor::DebugLogError("KBasicRenderer::Project - the point has w 0 and no screen position");
    return point;
  }
  // Maps -1..1 to the viewport, with y flipped because pixel rows grow downwards. In an 800 by 600
  // viewport at 0, 0, clip (0.5, 0.5) becomes pixel (600, 150).
  point[0] = static_cast<float>(vp.x) + static_cast<float>(vp.width) * (clip[0] + 1.0f) / 2.0f;
  point[1] = static_cast<float>(vp.y) + static_cast<float>(vp.height) * (1.0f - clip[1]) / 2.0f;
  // Depth -1..1 becomes 0..1. UnprojectPoint undoes exactly this formula, so the two must change
  // together.
  point[2] = (clip[2] + 1.0f) / 2.0f;
  return point;
}

}  // namespace

float* KBasicRenderer::ProjectToScreen(float point[3]) {
  if (!point) return point;
  const auto& t = transforms;
  return ProjectWith(point, viewport,
                     Combined(t[static_cast<int>(TransformType::Projection)], t[static_cast<int>(TransformType::View)],
                              t[static_cast<int>(TransformType::World)]));
}

float* KBasicRenderer::Project(float point[3], const Viewport* viewport, const Qor::matrix4* projection,
                               const Qor::matrix4* view, const Qor::matrix4* world) {
  // The viewport parameter hides the member of that name; the kept viewport plays no part here.
  if (!point || !viewport || !projection || !view || !world) return point;
  return ProjectWith(point, *viewport, Combined(*projection, *view, *world));
}

float* KBasicRenderer::Unproject(float point[3], const Viewport* viewport, const Qor::matrix4* projection,
                                 const Qor::matrix4* view, const Qor::matrix4* world) {
  if (point && viewport && projection && view && world) UnprojectPoint(point, *viewport, *projection, *view, *world);
  return point;
}

bool KBasicRenderer::UnprojectPoint(float point[3], const Viewport& vp, const Qor::matrix4& projection,
                                    const Qor::matrix4& view, const Qor::matrix4& world) {
  // Width and height are divisors below.
  if (vp.width == 0 || vp.height == 0) {
    Qor::DebugLogError("KBasicRenderer::Unproject - empty viewport");
    return false;
  }
  Qor::matrix4 inverse;
  // One inverse of the combined matrix leads from clip space straight back to the space the world
  // matrix starts from.
  if (!Combined(projection, view, world).getInverse(inverse)) {
    Qor::DebugLogError("KBasicRenderer::Unproject - the transforms cannot be inverted");
    return false;
  }
  // Reverses ProjectWith: pixel (600, 150) of 800 by 600 gives clip (0.5, 0.5) again. The point is
  // read completely here before it is overwritten.
  const float clip[3] = {2.0f * (point[0] - static_cast<float>(vp.x)) / static_cast<float>(vp.width) - 1.0f,
                         1.0f - 2.0f * (point[1] - static_cast<float>(vp.y)) / static_cast<float>(vp.height),
                         2.0f * point[2] - 1.0f};
  if (TransformPoint(inverse, clip, point)) return true;
  Qor::DebugLogError("KBasicRenderer::Unproject - the point lies at infinity");
  return false;
}

void KBasicRenderer::ScreenToRay(int x, int y, float nearOut[3], float farOut[3], float z) {
  if (!nearOut || !farOut) return;
  const auto& t = transforms;
  const Qor::matrix4& projection = t[static_cast<int>(TransformType::Projection)];
  const Qor::matrix4& view = t[static_cast<int>(TransformType::View)];
  const Qor::matrix4& world = t[static_cast<int>(TransformType::World)];
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  // UnprojectPoint works in place, so the outputs first carry pixel position and depth. They keep
  // those values if it fails.
  nearOut[0] = fx;
  nearOut[1] = fy;
  nearOut[2] = z;
  farOut[0] = fx;
  farOut[1] = fy;
  // Depth 1 becomes clip z 1, the far plane, while z sets where the ray starts.
  farOut[2] = 1.0f;
  UnprojectPoint(nearOut, viewport, projection, view, world);
  UnprojectPoint(farOut, viewport, projection, view, world);
}
