// Seed inputs of the mesh file fuzz target. Each seed is checked here; with
// VQ_FUZZ_SEEDS_DIR set (to tests/fuzz/corpus) the seeds are also written there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "renderer_d3d9/resources/MeshFile.h"
#include "tests/renderer_d3d9/resources/MeshFileBuilder.h"

namespace {

// Builds small mesh files in memory and checks that the reader gets the expected number of
// vertices and faces from each. Only after that check are they written to disk as fuzzing input,
// and only if the environment variable names a folder, so a normal run leaves no files.
struct Seed {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::uint32_t vertices;
  std::uint32_t faces;
};

MeshFileBuilder Quad() {
  MeshFileBuilder file;
  file.Chunk(0xA000);
  file.Chunk(0xA100).F32({0, 0, 0, 1, 1, 1}).U32({0});
  file.Chunk(0xA200).U32({4}).F32({-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0});
  // The second face, 3, 2, 4, shares the edge between vertices 2 and 3 with the first and
  // completes the square.
  file.Chunk(0xA300).U32({2}).U32({1, 2, 3}).I32({0}).U32({3, 2, 4}).I32({1});
  file.Chunk(0xA600).U32({1, 2, 4}).U8({'q', 'u', 'a', 'd'});
  return file;
}

std::vector<Seed> Seeds() {
  // The face chunks of the third seed change existing faces, so its counts equal those of the
  // plain quad. The last seed declares 1000 bytes but ends after two corner numbers of its face,
  // so no third face is added.
  return {
      {"empty.mesh", MeshFileBuilder().End().Bytes(), 0, 0},
      {"quad.mesh", Quad().End().Bytes(), 4, 2},
      {"faces.mesh",
       Quad()
           .Chunk(0xF001).U32({1}).F32({0, 0, 1, 0, 0, 1}).U32({2}).U8({'a', 'b'})
           .Chunk(0xF002).U32({2}).U8({10, 20, 30, 40, 50, 60, 70, 80, 90})
           .Chunk(0xF003)
           .Chunk(0xF004).U32({1}).F32({0, 0, 1, 0, 0, 1, 0, 0, 1})
           .Chunk(0xF006).U32({2}).F32({1, 1, 0, 1, 1, 0})
           .Chunk(0xF012).U32({1, 0xFF102030, 0xFF405060, 0xFF708090})
           .Chunk(0xF013).U32({2}).I32({1, 2, 3})
           .End()
           .Bytes(),
       4, 2},
      {"cut.mesh", Quad().Chunk(0xA300, 1000).U32({1, 1, 2}).Bytes(), 4, 2},
  };
}

void WriteSeeds(const std::vector<Seed>& seeds) {
  const char* root = std::getenv("VQ_FUZZ_SEEDS_DIR");
  if (!root) return;
  // The variable is taken as UTF-8, so a folder name outside ASCII works whatever the system code
  // page is.
  const auto dir = std::filesystem::u8path(root) / "meshfile";
  std::filesystem::create_directories(dir);
  for (const Seed& seed : seeds) {
    // Binary mode keeps Windows from turning a byte 0x0A into two bytes.
    std::ofstream out(dir / seed.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
  }
}

TEST(MeshSeeds, SeedsReadAsExpected) {
  const std::vector<Seed> seeds = Seeds();
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    Qor::MemoryStream in;
    in.OpenMemory(seed.bytes.data(), static_cast<std::uint32_t>(seed.bytes.size()), 1);
    std::unique_ptr<KMesh> mesh(ReadMeshFile(&in));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), seed.vertices);
    EXPECT_EQ(mesh->FaceCount(), seed.faces);
  }
  // Not reached when a seed gives no mesh, since that ASSERT ends the test; a wrong count does not
  // stop the writing.
  WriteSeeds(seeds);
}

}  // namespace
