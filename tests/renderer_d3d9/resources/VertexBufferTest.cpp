// The main-memory vertex buffer: layouts from the vertex type, growing, writing and
// reading vertices, copying another buffer and filling from a mesh.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "renderer_d3d9/resources/KMesh.h"
#include "renderer_d3d9/resources/KVertexBuffer.h"
#include "tests/support/LogCapture.h"

namespace {

// A buffer without a device that counts what the device half was asked to do.
class CountingBuffer : public KBasicVertexBuffer {
 public:
  // The null device keeps these tests in main memory; the three overrides below take the place of
  // the device work.
  CountingBuffer() : KBasicVertexBuffer(nullptr) {}
  void ReleaseDeviceBuffers() override { ++releases; }
  // The comma operator counts the call and then yields true, so the buffer code under test carries
  // on as after a successful restore.
  bool Restore() override { return ++restores, true; }
  bool Upload() override { return ++uploads, true; }

  int releases = 0;
  int restores = 0;
  int uploads = 0;
};

// The components differ from one another, so a read or write at the wrong offset shows up as a
// wrong value.
const float kPosition[3] = {1.0f, 2.0f, 3.0f};
const float kNormal[3] = {0.0f, 0.0f, 1.0f};
const float kUV[2] = {0.25f, 0.75f};

struct LayoutCase {
  VertexType type;
  // Offsets and stride are in bytes, and -1 marks an attribute that the type lacks.
  VertexLayout expected;
};

// Attributes are packed in a fixed order without gaps. For 338 the position takes bytes 0 to 11,
// the normal 12 to 23, the diffuse colour 24 to 27 and the texture coordinates 28 to 35, which
// gives the stride of 36.
TEST(VertexLayout, OffsetsAndStrideFollowTheTypeBits) {
  const LayoutCase cases[] = {
      // position, rhw, normal, diffuse, specular, texCoord, stride
      {338, {0, -1, 12, 24, -1, 28, 36}},
      {324, {0, 12, -1, 16, -1, 20, 28}},
      {68, {0, 12, -1, 16, -1, -1, 20}},
      {66, {0, -1, -1, 12, -1, -1, 16}},
      {0x006, {0, -1, -1, -1, -1, -1, 12}},  // rhw counts only without the plain position
      {0x0C0, {-1, -1, -1, 0, 4, -1, 8}},    // no position: the first attribute at 0
      {0x10000 | 66, {0, -1, -1, 12, -1, -1, 16}},  // bits above 16 are not looked at
      {0, {-1, -1, -1, -1, -1, -1, 0}},
  };
  for (const LayoutCase& c : cases) {
    const VertexLayout got = VertexLayout::Of(c.type);
    // Names the vertex type in a failure message, since the compared offsets alone do not tell
    // which case failed.
    SCOPED_TRACE(c.type);
    EXPECT_EQ(got.position, c.expected.position);
    EXPECT_EQ(got.rhw, c.expected.rhw);
    EXPECT_EQ(got.normal, c.expected.normal);
    EXPECT_EQ(got.diffuse, c.expected.diffuse);
    EXPECT_EQ(got.specular, c.expected.specular);
    EXPECT_EQ(got.texCoord, c.expected.texCoord);
    EXPECT_EQ(got.stride, c.expected.stride);
  }
}

TEST(KBasicVertexBuffer, AppendGrowsByOneVertexAndCountsWholeTriangles) {
  CountingBuffer buffer;
  // CreateEmpty fixes the type and stride but adds no vertices, so appending has a layout to write
  // with.
  ASSERT_TRUE(buffer.CreateEmpty(VertexBits::MeshLayout));
  EXPECT_EQ(buffer.Stride(), 36u);
  EXPECT_EQ(buffer.VertexCount(), 0u);
  for (int i = 0; i < 3; ++i) buffer.AppendVertex(kPosition, 0xFF102030u, kUV);
  EXPECT_EQ(buffer.VertexCount(), 3u);
  EXPECT_EQ(buffer.TriangleCount(), 1u);
  // The fourth vertex begins a second triangle without completing it: 4 / 3 rounds down to 1.
  buffer.AppendVertex(kPosition, 0xFF405060u, kUV);
  EXPECT_EQ(buffer.VertexCount(), 4u);
  EXPECT_EQ(buffer.TriangleCount(), 1u);
  EXPECT_EQ(buffer.ByteSize(), 4u * 36u);

  // Earlier vertices survive the growing; attributes not carried are zero.
  EXPECT_EQ(buffer.GetDiffuse(0), 0xFF102030u);
  EXPECT_EQ(buffer.GetDiffuse(3), 0xFF405060u);
  EXPECT_FLOAT_EQ(buffer.GetPosition(3).z, 3.0f);
  EXPECT_FLOAT_EQ(buffer.GetTexCoord(3).v, 0.75f);
  // The mesh layout has room for a normal but AppendVertex takes none, so the new vertex must have
  // that part cleared.
  EXPECT_FLOAT_EQ(buffer.GetNormal(3).z, 0.0f);
}

// Without a Create or CreateEmpty call there is no layout to write with, so both forms of append
// must leave the buffer without a block.
TEST(KBasicVertexBuffer, AppendWithoutATypeDoesNothing) {
  CountingBuffer buffer;
  buffer.AppendVertex(kPosition, 1, kUV);
  buffer.AppendVertexRhw(kPosition, 1.0f, 1, kUV);
  EXPECT_EQ(buffer.VertexCount(), 0u);
  EXPECT_EQ(buffer.Data(), nullptr);
}

TEST(KBasicVertexBuffer, SetVertexWritesOnlyTheAttributesOfTheLayout) {
  CountingBuffer mesh;
  // Create counts triangles, not vertices: 1 gives vertices 0 to 2.
  ASSERT_TRUE(mesh.Create(1, 338));
  mesh.SetVertex(1, kPosition, kNormal, 0.5f, 0xAABBCCDDu, kUV);
  EXPECT_FLOAT_EQ(mesh.GetPosition(1).y, 2.0f);
  EXPECT_FLOAT_EQ(mesh.GetNormal(1).z, 1.0f);
  EXPECT_FLOAT_EQ(mesh.GetRhw(1), 0.0f);  // 338 has no rhw
  EXPECT_EQ(mesh.GetDiffuse(1), 0xAABBCCDDu);

  CountingBuffer screen;
  ASSERT_TRUE(screen.Create(1, 324));
  // Vertex 2 is the last one and starts at byte 56. Its texture coordinates, at offset 20, fill
  // bytes 76 to 83, so they end exactly where the 84-byte block does.
  screen.SetVertex(2, kPosition, kNormal, 0.5f, 0x11223344u, kUV);
  EXPECT_FLOAT_EQ(screen.GetRhw(2), 0.5f);
  EXPECT_FLOAT_EQ(screen.GetNormal(2).z, 0.0f);  // 324 has no normal
  EXPECT_FLOAT_EQ(screen.GetTexCoord(2).u, 0.25f);
  // The block holds exactly the three vertices of 28 bytes, nothing after.
  EXPECT_EQ(screen.ByteSize(), 84u);
}

TEST(KBasicVertexBuffer, SetVertexAtTheVertexCountIsRefusedWithItsMessage) {
  CountingBuffer buffer;
  ASSERT_TRUE(buffer.Create(1, 338));
  LogCapture log;
  // One triangle has vertices 0 to 2, so 3 is the first index refused. The message gives the index
  // and then the vertex count.
  buffer.SetVertex(3, kPosition, kNormal, 1.0f, 0xFFFFFFFFu, kUV);
  log.ExpectLogged("KBasicVertexBuffer::SetVertex Vertex out of bounds! (3 > 3)");
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.Data());
  // Create leaves the block zeroed, and the refused values are not zero, so a stray write inside
  // the block would be seen here.
  for (std::uint32_t i = 0; i < buffer.ByteSize(); ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(KBasicVertexBuffer, GettersGiveZerosOutsideTheBuffer) {
  CountingBuffer buffer;
  ASSERT_TRUE(buffer.Create(1, 66));
  // The null pointers belong to the normal and texture coordinates, which type 66 lacks, so
  // SetVertex must not read through them.
  buffer.SetVertex(0, kPosition, nullptr, 0.0f, 7, nullptr);
  // Zeros are expected for two separate reasons: an index equal to the vertex count, and below, a
  // valid vertex whose layout lacks the attribute.
  EXPECT_FLOAT_EQ(buffer.GetPosition(3).x, 0.0f);
  EXPECT_EQ(buffer.GetDiffuse(3), 0u);
  EXPECT_FLOAT_EQ(buffer.GetTexCoord(0).u, 0.0f);  // 66 has no texture coordinates
  EXPECT_EQ(buffer.GetDiffuse(0), 7u);
}

TEST(KBasicVertexBuffer, SizesThatOverflowAreRefusedWithoutVertices) {
  CountingBuffer buffer;
  LogCapture log;
  // -1 triangles from a signed caller, and a count whose byte size passes 32 bits.
  for (std::uint32_t triangles : {0xFFFFFFFFu, 0x04000000u}) {
    EXPECT_FALSE(buffer.Create(triangles, 338)) << triangles;
    EXPECT_EQ(buffer.VertexCount(), 0u);
    EXPECT_EQ(buffer.TriangleCount(), 0u);
    EXPECT_EQ(buffer.Data(), nullptr);
  }
  EXPECT_TRUE(log.Contains("too many"));
}

TEST(KBasicVertexBuffer, FillFromCopiesTypeAndVertices) {
  CountingBuffer source;
  ASSERT_TRUE(source.Create(2, 324));
  source.SetVertex(5, kPosition, nullptr, 0.25f, 0x01020304u, kUV);
  CountingBuffer copy;
  // The copy starts with another type, so the checks below show that FillFrom replaces the layout
  // as well as the vertices.
  ASSERT_TRUE(copy.CreateEmpty(338));
  ASSERT_TRUE(copy.FillFrom(&source));
  EXPECT_EQ(copy.Type(), 324u);
  EXPECT_EQ(copy.Stride(), 28u);
  EXPECT_EQ(copy.TriangleCount(), 2u);
  EXPECT_EQ(copy.VertexCount(), 6u);
  EXPECT_EQ(copy.GetDiffuse(5), 0x01020304u);
  EXPECT_FLOAT_EQ(copy.GetRhw(5), 0.25f);
  // The device half has to follow the new size and type, so it is released and restored once each.
  EXPECT_EQ(copy.releases, 1);
  EXPECT_EQ(copy.restores, 1);
}

TEST(KBasicVertexBuffer, FillFromNullEmptiesAndFromItselfKeepsTheVertices) {
  CountingBuffer buffer;
  ASSERT_TRUE(buffer.Create(1, 338));
  buffer.SetVertex(2, kPosition, kNormal, 1.0f, 0x12345678u, kUV);

  // Source and target share one block here; freeing or clearing it before the copy would lose the
  // vertices.
  ASSERT_TRUE(buffer.FillFrom(&buffer));
  EXPECT_EQ(buffer.VertexCount(), 3u);
  EXPECT_EQ(buffer.GetDiffuse(2), 0x12345678u);

  // The buffer still holds three vertices at this point, so a null source must both report failure
  // and drop them.
  EXPECT_FALSE(buffer.FillFrom(nullptr));
  EXPECT_EQ(buffer.VertexCount(), 0u);
  EXPECT_EQ(buffer.Data(), nullptr);
}

TEST(KBasicVertexBuffer, FillFromMeshPlacesFaceFAtVertices3F) {
  KMesh mesh;
  // Mesh vertex i lies at (i, 10i, 0), so a y value tells which vertex was copied.
  for (int i = 0; i < 3; ++i) mesh.AddVertexXYZ(static_cast<float>(i), 10.0f * i, 0.0f);
  MeshFace first(0, 1, 2);
  first.colours[1] = 0xFF00FF00u;
  mesh.AddFace(first);
  LogCapture log;
  // The face is still added and counted, so it keeps its place in the buffer and the third face
  // starts at vertex 6, not 3.
  mesh.AddFace(MeshFace(0, 7, 2));  // names a missing vertex
  MeshFace third(2, 1, 0);
  third.u[2] = 0.5f;
  mesh.AddFace(third);

  CountingBuffer buffer;
  // One triangle per face gives 9 vertices, with corner c of face f at 3f + c.
  ASSERT_TRUE(buffer.Create(mesh.FaceCount(), 338));
  // A bad index costs only its own corner: the fill goes on, reports success and uploads once.
  EXPECT_TRUE(buffer.FillFromMesh(&mesh));
  log.ExpectLogged("KBasicVertexBuffer::FillFromMesh Vertex index out of bounds! (7 >= 3)");
  EXPECT_EQ(buffer.uploads, 1);
  EXPECT_EQ(buffer.GetDiffuse(1), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(buffer.GetPosition(4).y, 0.0f);  // the missing corner keeps its zeros
  // Vertex 6 is corner 0 of the third face, which names mesh vertex 2, hence y = 20.
  EXPECT_FLOAT_EQ(buffer.GetPosition(6).y, 20.0f);
  // Vertex 8 is corner 2 of the third face, whose u was set above. Its v was left alone, so the
  // 1.0 checked next is what an untouched face gives.
  EXPECT_FLOAT_EQ(buffer.GetTexCoord(8).u, 0.5f);
  EXPECT_FLOAT_EQ(buffer.GetTexCoord(8).v, 1.0f);
}

}  // namespace
