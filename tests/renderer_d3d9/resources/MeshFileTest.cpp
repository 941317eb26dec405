// The mesh file reader with good files and damaged ones.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/io/MemoryStream.h"
#include "renderer_d3d9/resources/MeshFile.h"
#include "tests/renderer_d3d9/resources/MeshFileBuilder.h"
#include "tests/support/LogCapture.h"

namespace {

// Assembles mesh files in memory, runs them through ReadMeshFile and checks the mesh that results.
// Read opens a stream on the bytes, takes ownership of the returned mesh and checks that the
// reader closed the stream. Most tests start from the one-face file of Triangle and append chunks
// to it; the damage table appends a faulty one and states what must survive.
std::unique_ptr<KMesh> Read(const std::vector<std::uint8_t>& bytes) {
  Qor::MemoryStream in;
  in.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1);
  std::unique_ptr<KMesh> mesh(ReadMeshFile(&in));
  EXPECT_FALSE(in.IsOpen()) << "the reader closes the stream";
  return mesh;
}

// Three vertices and the face (1, 2, 3, faceData 7).
MeshFileBuilder Triangle() {
  // Returned without an end chunk so that callers can append more chunks; they add End themselves,
  // or leave it out to test that case.
  MeshFileBuilder file;
  file.Chunk(0xA200).U32({3}).F32({0, 0, 0, 1, 0, 0, 0, 1, 0});
  file.Chunk(0xA300).U32({1}).U32({1, 2, 3}).I32({7});
  return file;
}

TEST(MeshFile, EmptyFileGivesAnEmptyMeshWithAnEmptyBox) {
  auto mesh = Read(MeshFileBuilder().End().Bytes());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->VertexCount(), 0u);
  EXPECT_EQ(mesh->FaceCount(), 0u);
  mesh->CalculateBoundingBox();
  // An empty box is inside out, with the minimum at the largest float and the maximum at the
  // lowest, so the first vertex compared would replace both.
  EXPECT_EQ(mesh->Box().Min().x, 3.4028235e38f);
  EXPECT_EQ(mesh->Box().Max().z, -3.4028235e38f);
}

TEST(MeshFile, StreamNotOpenGivesNullAndWrongMagicAnEmptyMesh) {
  Qor::MemoryStream closed;
  EXPECT_EQ(ReadMeshFile(&closed), nullptr);
  EXPECT_EQ(ReadMeshFile(nullptr), nullptr);
  // The file holds a valid vertex chunk, so a count of 0 shows that nothing after the wrong magic
  // was taken.
  auto mesh = Read(MeshFileBuilder(0x1234).Chunk(0xA200).U32({1}).F32({1, 2, 3}).End().Bytes());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->VertexCount(), 0u);
}

TEST(MeshFile, FacesAreOneBasedWithTheFaceDefaults) {
  auto mesh = Read(Triangle().End().Bytes());
  ASSERT_EQ(mesh->FaceCount(), 1u);
  const MeshFace& face = *mesh->Face(0);
  // The file counts vertices from 1 and the mesh from 0, so 1, 2, 3 are stored as 0, 1, 2.
  EXPECT_EQ(face.indices[0], 0u);
  EXPECT_EQ(face.indices[2], 2u);
  EXPECT_EQ(face.faceData, 7);
  EXPECT_EQ(face.colours[1], 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(face.u[1], 1.0f);
  EXPECT_FLOAT_EQ(face.v[2], 1.0f);
  EXPECT_FLOAT_EQ(mesh->Vertex(1)->x, 1.0f);
}

TEST(MeshFile, FaceChunksChangeTheNamedFace) {
  MeshFileBuilder file = Triangle();
  // The leading 1 is the one-based face number. Three bytes per corner follow as red, green and
  // blue, and the reader adds full alpha: 10, 20, 30 becomes 0xFF0A141E.
  file.Chunk(0xF002).U32({1}).U8({10, 20, 30, 1, 2, 3, 255, 0, 0});
  file.Chunk(0xF004).U32({1}).F32({0, 0, 1, 0, 1, 0, 1, 0, 0});
  // Values come in pairs per corner, u then v, so 0.5 and 0.25 both belong to corner 0.
  file.Chunk(0xF006).U32({1}).F32({0.5f, 0.25f, 1, 1, 0, 0});
  file.Chunk(0xF013).U32({1}).I32({-5, 6, 7});
  auto mesh = Read(file.End().Bytes());
  const MeshFace& face = *mesh->Face(0);
  EXPECT_EQ(face.colours[0], 0xFF0A141Eu);
  EXPECT_EQ(face.colours[2], 0xFFFF0000u);
  EXPECT_FLOAT_EQ(face.normals[1][1], 1.0f);
  EXPECT_FLOAT_EQ(face.normals[2][0], 1.0f);
  EXPECT_FLOAT_EQ(face.u[0], 0.5f);
  EXPECT_FLOAT_EQ(face.v[0], 0.25f);
  EXPECT_EQ(face.cornerData[0], -5);
  EXPECT_EQ(face.cornerData[2], 7);
}

TEST(MeshFile, UnknownAndShortReadChunksDoNotShiftTheNextChunk) {
  MeshFileBuilder file = Triangle();
  file.Chunk(0x7777).U32({1, 2, 3});
  file.Chunk(0xF003).U32({0xDEADBEEF, 9});  // a payload that is never read
  // u[2] is the fifth float, 5. Whatever the reader leaves of the text after it, the colour chunk
  // that follows must still be found from the chunk length.
  file.Chunk(0xF001).U32({1}).F32({9, 8, 7, 6, 5, 4}).U32({3}).U8({'a', 'b', 'c'});
  file.Chunk(0xF012).U32({1}).U32({0x11111111, 0x22222222, 0x33333333});
  auto mesh = Read(file.End().Bytes());
  const MeshFace& face = *mesh->Face(0);
  EXPECT_FLOAT_EQ(face.u[2], 5.0f);
  EXPECT_EQ(face.colours[1], 0x22222222u);
}

TEST(MeshFile, ChunksAfterTheEndChunkAreNotRead) {
  auto mesh = Read(Triangle().End().Chunk(0xA200).U32({1}).F32({5, 5, 5}).Bytes());
  EXPECT_EQ(mesh->VertexCount(), 3u);
}

// Damaged files: each is read without touching memory outside its data (the sanitizers
// watch) and keeps what came before the damage.
struct DamageCase {
  const char* what;
  std::vector<std::uint8_t> bytes;
  std::uint32_t vertices;
  std::uint32_t faces;
  // Compared only when faces is above 0; it shows whether the appended chunk changed face 0.
  std::uint32_t firstColour;
};

std::vector<DamageCase> DamageCases() {
  std::vector<DamageCase> cases;
  cases.push_back({"face number 0", Triangle().Chunk(0xF012).U32({0, 1, 2, 3}).End().Bytes(), 3, 1, 0xFFFFFFFF});
  cases.push_back({"face number past the faces", Triangle().Chunk(0xF012).U32({2, 1, 2, 3}).End().Bytes(), 3, 1,
                   0xFFFFFFFF});
  cases.push_back({"face number -1", Triangle().Chunk(0xF002).U32({0xFFFFFFFF}).U8({1, 2, 3, 4, 5, 6, 7, 8, 9}).End().Bytes(),
                   3, 1, 0xFFFFFFFF});
  // The count promises a million vertices but the bytes hold one. That one is added to the three
  // already there, giving 4.
  cases.push_back({"vertex count beyond the chunk",
                   Triangle().Chunk(0xA200).U32({1000000}).F32({4, 5, 6}).End().Bytes(), 4, 1, 0xFFFFFFFF});
  // One complete face of the promised 50 is present, so there are 2. The colour chunk behind it
  // must still be read, which turns the first colour into 5.
  cases.push_back({"face count beyond the chunk, next chunk read",
                   Triangle().Chunk(0xA300).U32({50}).U32({1, 2, 3}).I32({0}).Chunk(0xF012).U32({1, 5, 6, 7}).End().Bytes(),
                   3, 2, 5});
  // Just one of the three colours is there, and the face keeps its default instead of taking part
  // of them.
  cases.push_back({"colour payload cut by its chunk", Triangle().Chunk(0xF012).U32({1, 0xAB}).End().Bytes(), 3, 1,
                   0xFFFFFFFF});
  // The colours themselves are complete, but the length runs past the end of the file, so the
  // chunk is not applied.
  cases.push_back({"chunk longer than the file", Triangle().Chunk(0xF012, 0xFFFFFFF0).U32({1, 5, 6, 7}).Bytes(), 3, 1,
                   0xFFFFFFFF});
  cases.push_back({"no end chunk", Triangle().Bytes(), 3, 1, 0xFFFFFFFF});
  // Only 4 of the 10 header bytes: the result is still a mesh, not null, but an empty one.
  cases.push_back({"header cut", {0xCD, 0xAB, 0, 0}, 0, 0, 0});
  return cases;
}

TEST(MeshFile, DamagedFilesKeepWhatCameBefore) {
  LogCapture log;
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.what);
    auto mesh = Read(c.bytes);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), c.vertices);
    EXPECT_EQ(mesh->FaceCount(), c.faces);
    if (c.faces > 0) {
      EXPECT_EQ(mesh->Face(0)->colours[0], c.firstColour);
    }
  }
  // Logged by the case with face number 0, which the one-based numbering rules out.
  EXPECT_TRUE(log.Contains("names face 0 of 1"));
}

}  // namespace
