#include "renderer_d3d9/resources/MeshMath.h"

namespace Vellor::MeshMath {

namespace {

// A plane through point with the normal n (normalised when it has a length): n . x + d.
struct Plane {
  Vec n;
  float d = 0.0f;
  float Distance(const Vec& x) const { return Dot(n, x) + d; }
};

Plane PlaneThrough(const Vec& normal, const Vec& point) {
  const Vec n = Normalised(normal);
  return {n, -Dot(n, point)};
}

}  // namespace

bool IntersectLineTriangle(const Vec& p, const Vec& q, const Vec& t0, const Vec& t1, const Vec& t2, bool segment,
                           Vec& hit) {
  const Plane face = PlaneThrough(Cross(t1 - t0, t2 - t0), t0);
  // Planes through each edge that contain the direction m; their normals point inwards.
  const Vec m = Cross(t0 - t1, t2 - t0);
  const Plane edges[3] = {PlaneThrough(Cross(t1 - t0, m), t0), PlaneThrough(Cross(t2 - t1, m), t1),
                          PlaneThrough(Cross(t0 - t2, m), t2)};
  const Vec direction = q - p;
  const float s = Dot(face.n, direction);
  if (s == 0.0f) return false;
  const float t = -face.Distance(p) / s;
  hit = p + direction * t;
  if (face.Distance(p) < 0.0f) return false;
  if (segment && !(t >= 0.0f && t < 1.0f)) return false;
  for (const Plane& edge : edges)
    if (edge.Distance(hit) < 0.0f) return false;
  return true;
}

}  // namespace Vellor::MeshMath
