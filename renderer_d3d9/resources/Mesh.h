#pragma once
// The editable triangle model: a table of vertex positions and a table of triangular
// faces naming their three vertices by index, with per-corner normals, colours and
// texture coordinates; and the axis-aligned box around it.

#include <cstdint>

#include "base/plugin_border/SectionData.h"
#include "renderer_d3d9/resources/Float3.h"

namespace Mesh {
class IMesh;
}

struct MeshVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  // Written 0 by every operation that adds a vertex; nothing reads it.
  std::uint32_t w = 0;
};

struct MeshFace {
  // Defaults, indices 0, 1, 2.
  MeshFace() = default;
  // The given indices, other fields at their defaults.
  MeshFace(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  // Back to the defaults.
  void Reset();
  // The face normal of the corner positions, written to all three corners; nothing
  // (but a log line) when an index does not name a vertex of the mesh.
  void CalculateNormal(const Mesh::IMesh& mesh, bool invert);

  float normals[3][3] = {};
  std::uint32_t indices[3] = {0, 1, 2};
  std::int32_t cornerData[3] = {-1, -1, -1};
  std::uint32_t colours[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::int32_t faceData = 0;
  float u[3] = {0.0f, 1.0f, 1.0f};
  float v[3] = {0.0f, 0.0f, 1.0f};
};

struct BoundingBox {
  // The largest finite float: an empty box has min at +it and max at -it.
  static constexpr float Largest = 3.4028235e38f;

  BoundingBox() { Reset(); }
  // Empty: min and max at the far ends, corners not valid (corners untouched).
  void Reset();
  // Lowers min and raises max per axis to take in the point.
  void Extend(const float point[3]);
  Vellor::Float3 Min() const { return {min[0], min[1], min[2]}; }
  Vellor::Float3 Max() const { return {max[0], max[1], max[2]}; }
  // Corner i for i below 8, else (0, 0, 0).
  Vellor::Float3 Corner(int i) const;

  float min[3] = {};
  float max[3] = {};
  // An optional description by the eight corners; drawn from when cornersValid is set.
  float corners[8][3] = {};
  bool cornersValid = false;
};

namespace Mesh {

// The mesh interface; KMesh is its one implementation. Keep the operations in this order.
class IMesh {
 public:
  virtual ~IMesh() = default;
  // The vertex operations return the new vertex's index.
  virtual int AddVertex(const float position[3]) = 0;
  virtual int AddVertexRecord(const MeshVertex& vertex) = 0;
  virtual int AddVertexXYZ(float x, float y, float z) = 0;
  // Inserts before index and renumbers the faces; nothing when index names no vertex.
  virtual void InsertVertex(std::uint32_t index, const float position[3]) = 0;
  virtual void InsertVertexRecord(std::uint32_t index, const MeshVertex& vertex) = 0;
  virtual void InsertVertexXYZ(std::uint32_t index, float x, float y, float z) = 0;
  // Appends copies of the position until index exists, then sets it.
  virtual void SetVertex(std::uint32_t index, float x, float y, float z) = 0;
  // Face indices above it go down by one; equal to it become -1 (0xFFFFFFFF).
  virtual void RemoveVertex(std::uint32_t index) = 0;
  // The face operations check the indices (a log line) but keep the face.
  virtual int AddFace(const MeshFace& face) = 0;
  virtual void InsertFace(std::uint32_t index, const MeshFace* face) = 0;
  // Removes the face stored at that address.
  virtual void RemoveFace(const MeshFace* face) = 0;
  // Quads: four new vertices r..r+3 and the faces (r, r+1, r+2), (r+2, r+1, r+3); r returned.
  virtual int AddQuadXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                         float dx, float dy, float dz) = 0;
  virtual int AddQuadUV(const float a[3], const float b[3], const float c[3], const float d[3],
                        const Korvo::SectionData* section) = 0;
  virtual int AddQuad(const float a[3], const float b[3], const float c[3], const float d[3]) = 0;
  // Two faces on existing vertices; a, or -1 (nothing added) for an index out of range.
  virtual int AddQuadIndexed(int a, int b, int c, int d, const Korvo::SectionData* section) = 0;
  // cornerA..cornerC: 0 to 3 for the section corners top left, top right, bottom left,
  // bottom right.
  virtual int AddTriangleUV(const float a[3], const float b[3], const float c[3], const Korvo::SectionData* section,
                            int cornerA, int cornerB, int cornerC) = 0;
  virtual int AddTriangleXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                             float cz) = 0;
  virtual void Clear() = 0;
  virtual void CalculateNormals() = 0;
  virtual void CalculateBoundingBox() = 0;
  // The nearest hit to start on the whole line through start and through; normal (may
  // be null) receives the normal of the hit face's corner 0.
  virtual bool IntersectRay(const float start[3], const float through[3], float hit[3], float normal[3]) = 0;
  // The same on the segment from start (included) to end (excluded).
  virtual bool IntersectSegment(const float start[3], const float end[3], float hit[3], float normal[3]) = 0;
  virtual std::uint32_t FaceCount() const = 0;
  // Out of range: a log line and a static face of its own.
  virtual MeshFace* Face(std::uint32_t index) = 0;
  virtual const MeshFace* Face(std::uint32_t index) const = 0;
  virtual std::uint32_t VertexCount() const = 0;
  // Out of range: a static vertex of its own, no message.
  virtual MeshVertex* Vertex(std::uint32_t index) = 0;
  virtual const MeshVertex* Vertex(std::uint32_t index) const = 0;
};

}  // namespace Mesh
