/*
 * Builds and edits an indexed triangle mesh and finds where a line or segment first meets it. The
 * quad and triangle helpers append vertices, then faces that refer to them by index, so inserting
 * or removing a vertex has to renumber the corners of the faces. Bad corner indices are logged but
 * kept, which is why Pick tests each corner before using it. Normals and the bounding box do not
 * follow edits; they change when their Calculate methods are called.
 */
#include "renderer_d3d9/resources/KMesh.h"

#include <algorithm>

#include "base/log/DebugLog.h"
#include "renderer_d3d9/resources/MeshMath.h"

namespace {

// Picking keeps hits nearer than this squared distance.
constexpr float kFarthestPick = 6.0e9f;
// SetVertex grows the table up to this index and no further.
constexpr std::uint32_t kMaxVertexIndex = 0x00FFFFFF;

// New vertices start with their fourth member at 0.
MeshVertex VertexAt(float x, float y, float z) { return MeshVertex{x, y, z, 0}; }

// The section corners A, B, C, D as (u, v) pairs; the face defaults without a section.
struct SectionCorners {
  float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
  explicit SectionCorners(const Korvo::SectionData* section) {
    // The call overwrites the defaults, so a null section means the full 0 to 1 square with A at
    // (0, 0) and D at (1, 1).
    if (section) Korvo::SectionData::GetCornerUVs(*section, uv[0], uv[1], uv[2], uv[3]);
  }
};

// Gives the face's corners the section corners named by the three numbers (0 to 3;
// other numbers leave the corner as it is).
void SetCornerUVs(MeshFace& face, const SectionCorners& corners, int first, int second, int third) {
  const int chosen[3] = {first, second, third};
  for (int c = 0; c < 3; ++c) {
    if (chosen[c] < 0 || chosen[c] > 3) continue;
    face.u[c] = corners.uv[chosen[c]][0];
    face.v[c] = corners.uv[chosen[c]][1];
  }
}

}  // namespace

int KMesh::AddVertex(const float position[3]) { return AddVertexXYZ(position[0], position[1], position[2]); }

int KMesh::AddVertexRecord(const MeshVertex& vertex) {
  vertices_.push_back(vertex);
  return static_cast<int>(vertices_.size() - 1);
}

int KMesh::AddVertexXYZ(float x, float y, float z) { return AddVertexRecord(VertexAt(x, y, z)); }

void KMesh::InsertVertex(std::uint32_t index, const float position[3]) {
  InsertVertexXYZ(index, position[0], position[1], position[2]);
}

void KMesh::InsertVertexRecord(std::uint32_t index, const MeshVertex& vertex) {
  // An index equal to the count is refused too, so appending has to go through the AddVertex
  // methods.
  if (index >= VertexCount()) return;
  vertices_.insert(vertices_.begin() + index, vertex);
  // Corners at or behind the new vertex move up by one to keep naming the same vertex: after an
  // insert at 2, a face (1, 2, 3) becomes (1, 3, 4).
  for (MeshFace& face : faces_)
    for (std::uint32_t& corner : face.indices)
      if (corner >= index) ++corner;
}

void KMesh::InsertVertexXYZ(std::uint32_t index, float x, float y, float z) {
  InsertVertexRecord(index, VertexAt(x, y, z));
}

void KMesh::SetVertex(std::uint32_t index, float x, float y, float z) {
  if (index > kMaxVertexIndex) {
    Qor::DebugLogError("KMesh::SetVertex: vertex %u is beyond the largest mesh", index);
    return;
  }
  // Fills any gap with the same position: with 3 vertices and index 5, vertices 3, 4 and 5 are all
  // created at (x, y, z). An existing vertex keeps its fourth member, as only the coordinates are
  // assigned below.
  if (index >= VertexCount()) vertices_.resize(std::size_t{index} + 1, VertexAt(x, y, z));
  MeshVertex& vertex = vertices_[index];
  vertex.x = x;
  vertex.y = y;
  vertex.z = z;
}

void KMesh::RemoveVertex(std::uint32_t index) {
  if (index >= VertexCount()) return;
  vertices_.erase(vertices_.begin() + index);
  // Faces are kept even when they lose a corner. Removing vertex 2 turns a face (1, 2, 3) into (1,
  // 0xFFFFFFFF, 2), and the out-of-range mark makes Pick pass over it.
  for (MeshFace& face : faces_) {
    for (std::uint32_t& corner : face.indices) {
      if (corner > index)
        --corner;
      else if (corner == index)
        corner = 0xFFFFFFFFu;
    }
  }
}

void KMesh::CheckFace(const MeshFace& face) const {
  for (int i = 0; i < 3; ++i) {
    if (face.indices[i] < VertexCount()) continue;
    Qor::DebugLogF("KMesh::AddFace Vertex Index out of bounds Nr %d - %d > %d", i, static_cast<int>(face.indices[i]),
                   static_cast<int>(VertexCount()));
  }
}

int KMesh::AddFace(const MeshFace& face) {
  faces_.push_back(face);
  // The check comes after the face is stored and only logs, so a face may be added before its
  // vertices are.
  CheckFace(face);
  return static_cast<int>(faces_.size() - 1);
}

void KMesh::InsertFace(std::uint32_t index, const MeshFace* face) {
  if (!face || index >= FaceCount()) return;
  const MeshFace copy = *face;  // face may lie in the table itself
  faces_.insert(faces_.begin() + index, copy);
  CheckFace(copy);
}

void KMesh::RemoveFace(const MeshFace* face) {
  // Matches by address, not by content, so the pointer must come from this mesh's table, as Face
  // returns it. Null, or a copy of a face, removes nothing. The later faces move down by one, so
  // their indices and pointers change meaning.
  const auto found = std::find_if(faces_.begin(), faces_.end(), [face](const MeshFace& f) { return &f == face; });
  if (found != faces_.end()) faces_.erase(found);
}

int KMesh::AddQuadFaces(const float a[3], const float b[3], const float c[3], const float d[3],
                        const Korvo::SectionData* section) {
  const int r = AddVertex(a);
  AddVertex(b);
  AddVertex(c);
  AddVertex(d);
  const auto first = static_cast<std::uint32_t>(r);
  // The two triangles share the edge from b to c and wind the same way. If the first new vertex is
  // 4, they are (4, 5, 6) and (6, 5, 7).
  MeshFace upper(first, first + 1, first + 2);
  MeshFace lower(first + 2, first + 1, first + 3);
  // Without a section the faces keep the texture coordinates their constructor gave them.
  if (section) {
    const SectionCorners corners(section);
    SetCornerUVs(upper, corners, 0, 1, 2);
    SetCornerUVs(lower, corners, 2, 1, 3);
  }
  AddFace(upper);
  AddFace(lower);
  return r;
}

int KMesh::AddQuadXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                      float dx, float dy, float dz) {
  const float a[3] = {ax, ay, az}, b[3] = {bx, by, bz}, c[3] = {cx, cy, cz}, d[3] = {dx, dy, dz};
  return AddQuadFaces(a, b, c, d, nullptr);
}

int KMesh::AddQuadUV(const float a[3], const float b[3], const float c[3], const float d[3],
                     const Korvo::SectionData* section) {
  return AddQuadFaces(a, b, c, d, section);
}

int KMesh::AddQuad(const float a[3], const float b[3], const float c[3], const float d[3]) {
  return AddQuadFaces(a, b, c, d, nullptr);
}

int KMesh::AddQuadIndexed(int a, int b, int c, int d, const Korvo::SectionData* section) {
  // Keeps the count within int, so that the signed comparison below holds.
  const int count = static_cast<int>(std::min<std::uint32_t>(VertexCount(), 0x7FFFFFFF));
  // All four indices are checked before anything is added, so a result of -1 leaves the mesh
  // unchanged.
  for (int index : {a, b, c, d})
    if (index < 0 || index >= count) return -1;
  const SectionCorners corners(section);
  auto at = [](int i) { return static_cast<std::uint32_t>(i); };
  MeshFace upper(at(a), at(b), at(c));
  MeshFace lower(at(c), at(b), at(d));
  // Unlike AddQuadFaces, this sets the coordinates without a section too, from the default square.
  SetCornerUVs(upper, corners, 0, 1, 2);
  SetCornerUVs(lower, corners, 2, 1, 3);
  AddFace(upper);
  AddFace(lower);
  return a;
}

int KMesh::AddTriangleUV(const float a[3], const float b[3], const float c[3], const Korvo::SectionData* section,
                         int cornerA, int cornerB, int cornerC) {
  const int r = AddVertex(a);
  AddVertex(b);
  AddVertex(c);
  const auto first = static_cast<std::uint32_t>(r);
  MeshFace face(first, first + 1, first + 2);
  // The three numbers choose which section corner each vertex gets: 0, 1, 2 takes A, B, C, and 2,
  // 1, 3 takes C, B, D.
  SetCornerUVs(face, SectionCorners(section), cornerA, cornerB, cornerC);
  AddFace(face);
  return r;
}

int KMesh::AddTriangleXYZ(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy,
                          float cz) {
  const int r = AddVertexXYZ(ax, ay, az);
  AddVertexXYZ(bx, by, bz);
  AddVertexXYZ(cx, cy, cz);
  const auto first = static_cast<std::uint32_t>(r);
  AddFace(MeshFace(first, first + 1, first + 2));
  return r;
}

// Leaves the bounding box as it is until the next CalculateBoundingBox.
void KMesh::Clear() {
  vertices_.clear();
  faces_.clear();
}

void KMesh::CalculateNormals() {
  for (MeshFace& face : faces_) face.CalculateNormal(*this, false);
}

void KMesh::CalculateBoundingBox() {
  // Starting afresh lets the box shrink after vertices were moved or removed. A mesh without
  // vertices ends with the reset box.
  box_.Reset();
  for (const MeshVertex& vertex : vertices_) {
    const float point[3] = {vertex.x, vertex.y, vertex.z};
    box_.Extend(point);
  }
}

bool KMesh::Pick(const float p[3], const float q[3], bool segment, float hit[3], float normal[3]) const {
  using namespace Vellor::MeshMath;
  const Vec start = FromArray(p);
  const Vec through = FromArray(q);
  // Distances stay squared throughout, which spares a square root; the limit of 6.0e9 equals about
  // 77460 units.
  float best = kFarthestPick;
  bool found = false;
  for (const MeshFace& face : faces_) {
    // A corner that names no vertex (for example one marked by RemoveVertex) is no triangle.
    if (face.indices[0] >= VertexCount() || face.indices[1] >= VertexCount() || face.indices[2] >= VertexCount())
      continue;
    Vec point;
    if (!IntersectLineTriangle(start, through, PositionOf(vertices_[face.indices[0]]),
                               PositionOf(vertices_[face.indices[1]]), PositionOf(vertices_[face.indices[2]]), segment,
                               point))
      continue;
    const Vec offset = point - start;
    const float distance = Dot(offset, offset);
    // Only a strictly nearer hit replaces the current one, so of two faces hit at the same
    // distance the earlier in the table wins. Hits at distances 10 and then 4 compare as 100 and
    // 16, and the second is kept.
    if (distance >= best) continue;
    best = distance;
    found = true;
    // The outputs are written only on a hit, so after a false result they still hold what the
    // caller put there.
    hit[0] = point.x;
    hit[1] = point.y;
    hit[2] = point.z;
    // Takes the stored normal of the face's first corner; nothing is interpolated or computed
    // here.
    if (normal) std::copy(face.normals[0], face.normals[0] + 3, normal);
  }
  return found;
}

bool KMesh::IntersectRay(const float start[3], const float through[3], float hit[3], float normal[3]) {
  return Pick(start, through, false, hit, normal);
}

bool KMesh::IntersectSegment(const float start[3], const float end[3], float hit[3], float normal[3]) {
  return Pick(start, end, true, hit, normal);
}

MeshFace* KMesh::Face(std::uint32_t index) {
  return const_cast<MeshFace*>(static_cast<const KMesh*>(this)->Face(index));
}

const MeshFace* KMesh::Face(std::uint32_t index) const {
  if (index < FaceCount()) return &faces_[index];
  Qor::DebugLogError("KMesh::Face: Accessing Face index out of bounds");
  static MeshFace outside;
  // One stand-by face serves all meshes and is reset at every miss, so callers never get null and
  // writes to it do not last.
  outside.Reset();
  return &outside;
}

MeshVertex* KMesh::Vertex(std::uint32_t index) {
  return const_cast<MeshVertex*>(static_cast<const KMesh*>(this)->Vertex(index));
}

const MeshVertex* KMesh::Vertex(std::uint32_t index) const {
  if (index < VertexCount()) return &vertices_[index];
  // Works like the stand-by face in Face, but without logging.
  static MeshVertex outside;
  outside = MeshVertex();
  return &outside;
}
