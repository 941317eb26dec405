/*
 * Gives triangle faces one flat normal taken from their corner positions, and grows an
 * axis-aligned box point by point from an inverted empty state.
 */
#include "renderer_d3d9/resources/Mesh.h"

#include <algorithm>
#include <iterator>

#include "base/log/DebugLog.h"
#include "renderer_d3d9/resources/MeshMath.h"

MeshFace::MeshFace(std::uint32_t a, std::uint32_t b, std::uint32_t c) : indices{a, b, c} {}

void MeshFace::Reset() { *this = MeshFace(); }

void MeshFace::CalculateNormal(const Mesh::IMesh& mesh, bool invert) {
  const std::uint32_t count = mesh.VertexCount();
  // An index of 0xFFFFFFFF, as RemoveVertex leaves behind, fails this test too; the face then
  // keeps its earlier normals.
  if (indices[0] >= count || indices[1] >= count || indices[2] >= count) {
    Qor::DebugLogF("Vertex Index out of bounds %d,%d,%d > %d", static_cast<int>(indices[0]),
                   static_cast<int>(indices[1]), static_cast<int>(indices[2]), static_cast<int>(count));
    return;
  }
  using namespace Vellor::MeshMath;
  const Vec t0 = PositionOf(*mesh.Vertex(indices[0]));
  const Vec t1 = PositionOf(*mesh.Vertex(indices[1]));
  const Vec t2 = PositionOf(*mesh.Vertex(indices[2]));
  // Corner order decides the side: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A face without area
  // keeps a zero normal.
  Vec n = Normalised(Cross(t1 - t0, t2 - t0));
  if (invert) n = n * -1.0f;
  for (float* normal : normals) {
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
  }
}

void BoundingBox::Reset() {
  cornersValid = false;
  // With the ends inverted, the first Extend sets both min and max to its point.
  std::fill(std::begin(min), std::end(min), Largest);
  std::fill(std::begin(max), std::end(max), -Largest);
}

void BoundingBox::Extend(const float point[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    min[axis] = std::min(min[axis], point[axis]);
    max[axis] = std::max(max[axis], point[axis]);
  }
}

Vellor::Float3 BoundingBox::Corner(int i) const {
  if (i < 0 || i >= 8) return {};
  return {corners[i][0], corners[i][1], corners[i][2]};
}
