/*
 * Declares a triangle mesh that owns its vertices and faces, the faces naming vertices by index.
 * Callers fill it through the add, insert and set methods, then request normals and the bounding
 * box, and can test lines against the result. Face and Vertex return pointers into the tables, so
 * adding or removing entries can invalidate them.
 */
#pragma once
// The mesh: vertex and face tables on the process heap (either module may free them)
// and the bounding box.

#include <cstdint>
#include <vector>

#include "base/memory/ProcessHeapAllocator.h"
#include "renderer_d3d9/resources/Mesh.h"

class KMesh : public Mesh::IMesh {
 public:
  using VertexTable = std::vector<MeshVertex, Qor::ProcessHeapAllocator<MeshVertex>>;
  using FaceTable = std::vector<MeshFace, Qor::ProcessHeapAllocator<MeshFace>>;

  KMesh() = default;
  // A copy gets tables of its own. Since faces hold indices and not pointers, the copied faces
  // refer to the copied vertices.
  KMesh(const KMesh&) = default;
  KMesh& operator=(const KMesh&) = default;
  ~KMesh() override = default;

  int AddVertex(const float position[3]) override;
  int AddVertexRecord(const MeshVertex& vertex) override;
  int AddVertexXYZ(float x, float y, float z) override;
  void InsertVertex(std::uint32_t index, const float position[3]) override;
  void InsertVertexRecord(std::uint32_t index, const MeshVertex& vertex) override;
  void InsertVertexXYZ(std::uint32_t index, float x, float y, float z) override;
  void SetVertex(std::uint32_t index, float x, float y, float z) override;
  void RemoveVertex(std::uint32_t index) override;
  int AddFace(const MeshFace& face) override;
  void InsertFace(std::uint32_t index, const MeshFace* face) override;
  void RemoveFace(const MeshFace* face) override;
  int AddQuadXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz, float dx,
                 float dy, float dz) override;
  int AddQuadUV(const float a[3], const float b[3], const float c[3], const float d[3],
                const Korvo::SectionData* section) override;
  int AddQuad(const float a[3], const float b[3], const float c[3], const float d[3]) override;
  // Reuses vertices already in the mesh and returns a, whereas the other quad methods append four
  // and return the first new index.
  int AddQuadIndexed(int a, int b, int c, int d, const Korvo::SectionData* section) override;
  int AddTriangleUV(const float a[3], const float b[3], const float c[3], const Korvo::SectionData* section,
                    int cornerA, int cornerB, int cornerC) override;
  int AddTriangleXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                     float cz) override;
  void Clear() override;
  void CalculateNormals() override;
  void CalculateBoundingBox() override;
  bool IntersectRay(const float start[3], const float through[3], float hit[3], float normal[3]) override;
  bool IntersectSegment(const float start[3], const float end[3], float hit[3], float normal[3]) override;
  std::uint32_t FaceCount() const override { return static_cast<std::uint32_t>(faces_.size()); }
  MeshFace* Face(std::uint32_t index) override;
  const MeshFace* Face(std::uint32_t index) const override;
  std::uint32_t VertexCount() const override { return static_cast<std::uint32_t>(vertices_.size()); }
  MeshVertex* Vertex(std::uint32_t index) override;
  const MeshVertex* Vertex(std::uint32_t index) const override;

  const BoundingBox& Box() const { return box_; }
  // Lets a caller alter the box directly; the next CalculateBoundingBox discards such changes.
  BoundingBox& Box() { return box_; }

 private:
  // Appends four vertices and the two faces of a quad; the first vertex's index.
  int AddQuadFaces(const float a[3], const float b[3], const float c[3], const float d[3],
                   const Korvo::SectionData* section);
  // Logs each corner that names no vertex; the face itself is not altered.
  void CheckFace(const MeshFace& face) const;
  // The common search behind IntersectRay (segment false) and IntersectSegment (segment true).
  // normal may be null, hit may not.
  bool Pick(const float p[3], const float q[3], bool segment, float hit[3], float normal[3]) const;

  VertexTable vertices_;
  // Corners may lie outside vertices_, so code that follows them has to compare with VertexCount()
  // first.
  FaceTable faces_;
  // Not kept in step with vertices_.
  BoundingBox box_;
};
