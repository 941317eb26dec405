// The mesh tables, quads with section coordinates, normals, the box and picking.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "renderer_d3d9/resources/KMesh.h"
#include "tests/support/LogCapture.h"

namespace {

// Tests KMesh directly, without a device or a file: editing the vertex and face tables, section
// coordinates on quads, normals, the bounding box and picking. Indices flattens the corners of all
// faces into one list, so a test can compare the whole face table after an edit. Errors that the
// mesh reports only in the log are checked through LogCapture, which has to exist before the call
// that logs.
std::vector<std::uint32_t> Indices(const KMesh& mesh) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t f = 0; f < mesh.FaceCount(); ++f)
    for (std::uint32_t index : mesh.Face(f)->indices) out.push_back(index);
  return out;
}

TEST(KMesh, RemoveVertexRenumbersAndMarksTheFaces) {
  KMesh mesh;
  for (int i = 0; i < 4; ++i) mesh.AddVertexXYZ(static_cast<float>(i), 0, 0);
  mesh.AddFace(MeshFace(0, 1, 2));
  mesh.AddFace(MeshFace(2, 3, 1));
  mesh.RemoveVertex(1);
  EXPECT_EQ(mesh.VertexCount(), 3u);
  // Corners that used vertex 1 are marked 0xFFFFFFFF and higher numbers drop by one: (0, 1, 2)
  // becomes (0, mark, 1) and (2, 3, 1) becomes (1, 2, mark). The faces themselves stay.
  EXPECT_EQ(Indices(mesh), (std::vector<std::uint32_t>{0, 0xFFFFFFFF, 1, 1, 2, 0xFFFFFFFF}));
  EXPECT_FLOAT_EQ(mesh.Vertex(1)->x, 2.0f);
  mesh.RemoveVertex(3);  // no such vertex
  EXPECT_EQ(mesh.VertexCount(), 3u);
}

TEST(KMesh, InsertAndSetVertex) {
  KMesh mesh;
  const float p[3] = {1, 2, 3};
  mesh.InsertVertex(0, p);  // nothing to insert before
  EXPECT_EQ(mesh.VertexCount(), 0u);
  for (int i = 0; i < 3; ++i) mesh.AddVertexXYZ(0, 0, 0);
  mesh.AddFace(MeshFace(0, 1, 2));
  mesh.InsertVertex(1, p);
  // Inserting before vertex 1 moves the old vertices 1 and 2 up, and the face follows them so that
  // it keeps its shape.
  EXPECT_EQ(Indices(mesh), (std::vector<std::uint32_t>{0, 2, 3}));
  EXPECT_FLOAT_EQ(mesh.Vertex(1)->z, 3.0f);

  KMesh grown;
  for (int i = 0; i < 3; ++i) grown.AddVertexXYZ(0, 0, 0);
  // Setting vertex 5 in a mesh of three grows it to six, and the new vertices 3 and 4 get the same
  // position as 5.
  grown.SetVertex(5, 7, 8, 9);
  ASSERT_EQ(grown.VertexCount(), 6u);
  for (std::uint32_t i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(grown.Vertex(i)->y, 8.0f) << i;
}

TEST(KMesh, OutOfRangeAccessGivesTheStaticRecords) {
  KMesh mesh;
  LogCapture log;
  MeshFace* face = mesh.Face(0);
  log.ExpectLogged("KMesh::Face: Accessing Face index out of bounds");
  EXPECT_EQ(face->indices[2], 2u);
  // The record is shared by all failed lookups, so it has to be put back to its defaults each
  // time; otherwise this 99 would show up in the next one.
  face->indices[2] = 99;  // a caller's change does not stick
  EXPECT_EQ(mesh.Face(4)->indices[2], 2u);
  EXPECT_FLOAT_EQ(mesh.Vertex(3)->x, 0.0f);
}

TEST(KMesh, AddFaceReportsMissingVerticesButKeepsTheFace) {
  KMesh mesh;
  mesh.AddVertexXYZ(0, 0, 0);
  LogCapture log;
  // The message names corner 1, its vertex 4 and the vertex count 1. The face is added all the
  // same and its index 0 returned, so faces can be added before their vertices.
  EXPECT_EQ(mesh.AddFace(MeshFace(0, 4, 0)), 0);
  log.ExpectLogged("KMesh::AddFace Vertex Index out of bounds Nr 1 - 4 > 1");
  EXPECT_EQ(mesh.FaceCount(), 1u);
  // Unlike AddFace, the indexed quad is refused as a whole: -1 is returned and no face is added.
  EXPECT_EQ(mesh.AddQuadIndexed(0, 0, 0, 1, nullptr), -1);
  EXPECT_EQ(mesh.AddQuadIndexed(-1, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(mesh.FaceCount(), 1u);
}

TEST(KMesh, RemoveFaceByAddress) {
  KMesh mesh;
  mesh.AddFace(MeshFace(0, 1, 2));
  mesh.AddFace(MeshFace(3, 4, 5));
  MeshFace outside;
  // A face is identified by its address inside the table, so an equal face elsewhere, or null,
  // removes nothing.
  mesh.RemoveFace(&outside);
  mesh.RemoveFace(nullptr);
  EXPECT_EQ(mesh.FaceCount(), 2u);
  mesh.RemoveFace(mesh.Face(0));
  EXPECT_EQ(Indices(mesh), (std::vector<std::uint32_t>{3, 4, 5}));
}

struct CornerCase {
  std::int32_t flags;
  float a[2], b[2], c[2], d[2];
};

TEST(SectionCorners, MirrorThenRotate) {
  // The low two bits count quarter turns; 4 swaps left and right, 8 top and bottom. For 4 | 1 the
  // mirror gives a = (1, 0), b = (0, 0), c = (1, 1), d = (0, 1); the turn then hands a the value
  // of b, b that of d, c that of a and d that of c.
  const CornerCase cases[] = {
      {0, {0, 0}, {1, 0}, {0, 1}, {1, 1}},
      {4, {1, 0}, {0, 0}, {1, 1}, {0, 1}},
      {8, {0, 1}, {1, 1}, {0, 0}, {1, 0}},
      {1, {1, 0}, {1, 1}, {0, 0}, {0, 1}},
      {2, {1, 1}, {0, 1}, {1, 0}, {0, 0}},
      {3, {0, 1}, {0, 0}, {1, 1}, {1, 0}},
      {4 | 1, {0, 0}, {0, 1}, {1, 0}, {1, 1}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.flags);
    Korvo::SectionData section;
    section.left = 0;
    section.right = 1;
    section.top = 0;
    section.bottom = 1;
    section.flags = c.flags;
    float a[2], b[2], cc[2], d[2];
    Korvo::SectionData::GetCornerUVs(section, a, b, cc, d);
    const float* got[4] = {a, b, cc, d};
    const float* want[4] = {c.a, c.b, c.c, c.d};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(got[i][0], want[i][0]) << "corner " << i;
      EXPECT_FLOAT_EQ(got[i][1], want[i][1]) << "corner " << i;
    }
  }
}

TEST(KMesh, QuadsMakeTwoFacesWithTheSectionCorners) {
  KMesh mesh;
  // One vertex beforehand makes the quad start at index 1, so the returned index and the face
  // corners show the offset.
  mesh.AddVertexXYZ(0, 0, 0);
  const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0}, d[3] = {1, 1, 0};
  Korvo::SectionData section;
  section.left = 0.25f;
  section.right = 0.75f;
  section.top = 0.0f;
  section.bottom = 0.5f;
  EXPECT_EQ(mesh.AddQuadUV(a, b, c, d, &section), 1);
  EXPECT_EQ(Indices(mesh), (std::vector<std::uint32_t>{1, 2, 3, 3, 2, 4}));
  const MeshFace& lower = *mesh.Face(1);  // corners C, B, D
  EXPECT_FLOAT_EQ(lower.u[0], 0.25f);
  EXPECT_FLOAT_EQ(lower.v[0], 0.5f);
  EXPECT_FLOAT_EQ(lower.u[1], 0.75f);
  EXPECT_FLOAT_EQ(lower.v[2], 0.5f);
  EXPECT_EQ(mesh.AddQuad(a, b, c, d), 5);
  EXPECT_FLOAT_EQ(mesh.Face(3)->u[1], 1.0f);  // defaults
  // Vertices 0 to 8 are taken, so the new triangle starts at 9. The last three arguments pick
  // section corners: 3 is the bottom right one, with u = 0.75, and 9 does not exist.
  EXPECT_EQ(mesh.AddTriangleUV(a, b, c, &section, 3, 0, 9), 9);
  EXPECT_FLOAT_EQ(mesh.Face(4)->u[0], 0.75f);
  EXPECT_FLOAT_EQ(mesh.Face(4)->u[2], 1.0f);  // corner 9 keeps its default
}

TEST(KMesh, NormalsAndBoundingBox) {
  KMesh mesh;
  mesh.AddTriangleXYZ(-1, -1, 0, 1, -1, 0, 0, 1, 2);
  // Vertex 5 does not exist; the face is there to show that CalculateNormals logs it, passes over
  // it and still handles the other face.
  mesh.AddFace(MeshFace(0, 1, 5));
  LogCapture log;
  mesh.CalculateNormals();
  log.ExpectLogged("Vertex Index out of bounds 0,1,5 > 3");
  const MeshFace& face = *mesh.Face(0);
  EXPECT_NEAR(face.normals[2][1], -1.0f / std::sqrt(2.0f), 1e-6f);  // (0, -4, 4) normalised
  EXPECT_NEAR(face.normals[0][2], 1.0f / std::sqrt(2.0f), 1e-6f);
  EXPECT_FLOAT_EQ(mesh.Face(1)->normals[0][2], 0.0f);
  mesh.CalculateBoundingBox();
  EXPECT_FLOAT_EQ(mesh.Box().Min().y, -1.0f);
  EXPECT_FLOAT_EQ(mesh.Box().Max().z, 2.0f);
  EXPECT_FALSE(mesh.Box().cornersValid);
  EXPECT_FLOAT_EQ(mesh.Box().Corner(8).x, 0.0f);
}

// The triangle (-1, -1, 0), (1, -1, 0), (0, 1, 0) faces +z.
struct PickCase {
  // For a ray, p and q are two points on the line; for a segment they are its ends. hit is
  // compared only when hits is true.
  const char* what;
  bool segment;
  bool reversed;  // corners in the other order: the face looks away from +z
  float p[3], q[3];
  bool hits;
  float hit[3];
};

TEST(KMesh, PickingAlongRaysAndSegments) {
  // A ray is an endless line in both directions, and only a face whose front is on the side of p
  // is hit. A segment includes its start but not its end, so two segments joined on a face do not
  // both report it.
  const PickCase cases[] = {
      {"ray from the front", false, false, {0, 0, 1}, {0, 0, 0}, true, {0, 0, 0}},
      {"ray on a face looking away", false, true, {0, 0, 1}, {0, 0, 0}, false, {}},
      {"ray pointing away still hits behind its start", false, false, {0, 0, 1}, {0, 0, 2}, true, {0, 0, 0}},
      {"ray beside the triangle", false, false, {3, 0, 1}, {3, 0, 0}, false, {}},
      {"ray parallel to the plane", false, false, {0, 0, 1}, {1, 0, 1}, false, {}},
      {"segment through the face", true, false, {0, 0, 1}, {0, 0, -1}, true, {0, 0, 0}},
      {"segment ending on the face", true, false, {0, 0, 1}, {0, 0, 0}, false, {}},
      {"segment starting on the face", true, false, {0.5f, -0.5f, 0}, {0.5f, -0.5f, -1}, true, {0.5f, -0.5f, 0}},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    KMesh mesh;
    if (c.reversed)
      mesh.AddTriangleXYZ(0, 1, 0, 1, -1, 0, -1, -1, 0);
    else
      mesh.AddTriangleXYZ(-1, -1, 0, 1, -1, 0, 0, 1, 0);
    // A value no calculation here would give, so finding it in normal proves that the stored
    // normal is returned and not a newly computed one.
    mesh.Face(0)->normals[0][2] = 0.5f;
    float hit[3] = {9, 9, 9}, normal[3] = {};
    const bool got = c.segment ? mesh.IntersectSegment(c.p, c.q, hit, normal) : mesh.IntersectRay(c.p, c.q, hit, normal);
    ASSERT_EQ(got, c.hits);
    if (!c.hits) continue;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(hit[i], c.hit[i], 1e-6f);
    EXPECT_FLOAT_EQ(normal[2], 0.5f);
  }
}

TEST(KMesh, PickingTakesTheNearestFaceAndSkipsRemovedCorners) {
  KMesh mesh;
  mesh.AddTriangleXYZ(-1, -1, 0, 1, -1, 0, 0, 1, 0);
  mesh.AddTriangleXYZ(-1, -1, 5, 1, -1, 5, 0, 1, 5);
  mesh.AddTriangleXYZ(-1, -1, 8, 1, -1, 8, 0, 1, 8);
  // Vertex 8 is the last corner of the triangle at z = 8. Its face stays in the table with a
  // marked corner, and picking must skip it rather than look that vertex up.
  mesh.RemoveVertex(8);  // the nearest face loses a corner
  const float p[3] = {0, 0, 10}, q[3] = {0, 0, 9};
  float hit[3];
  // From z = 10 the face at 5 is nearer than the one at 0, although it was added later. The normal
  // is optional and may be null.
  ASSERT_TRUE(mesh.IntersectRay(p, q, hit, nullptr));
  EXPECT_FLOAT_EQ(hit[2], 5.0f);
}

}  // namespace
