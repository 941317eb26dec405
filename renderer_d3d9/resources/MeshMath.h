#pragma once
// The little vector arithmetic of the mesh: face normals and the line-triangle test.

#include <cmath>

#include "renderer_d3d9/resources/Mesh.h"

namespace Vellor::MeshMath {

struct Vec {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

inline Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator*(const Vec& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a divided by its length when that is above 0; else a as it is.
inline Vec Normalised(const Vec& a) {
  const float length = std::sqrt(Dot(a, a));
  return length > 0.0f ? a * (1.0f / length) : a;
}
inline Vec FromArray(const float p[3]) { return {p[0], p[1], p[2]}; }
inline Vec PositionOf(const MeshVertex& vertex) { return {vertex.x, vertex.y, vertex.z}; }

// Where the line through p and q meets the triangle t0, t1, t2, seen from its front
// (the side its normal (t1 - t0) x (t2 - t0) points to): hit receives the point on the
// triangle's plane even when the test fails. With segment set, the hit must also lie
// between p (included) and q (excluded).
bool IntersectLineTriangle(const Vec& p, const Vec& q, const Vec& t0, const Vec& t1, const Vec& t2, bool segment,
                           Vec& hit);

}  // namespace Vellor::MeshMath
