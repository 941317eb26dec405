// Reads arbitrary bytes as a mesh file, then walks the mesh the way the renderer does:
// the box, normals, picking and the faces' corners.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/io/MemoryStream.h"
#include "renderer_d3d9/resources/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  Qor::MemoryStream in;
  in.OpenMemory(data, static_cast<std::uint32_t>(size), 1);
  std::unique_ptr<KMesh> mesh(ReadMeshFile(&in));
  if (!mesh) __builtin_trap();
  mesh->CalculateBoundingBox();
  mesh->CalculateNormals();
  const float start[3] = {0.1f, 0.2f, 10.0f}, through[3] = {0.1f, 0.2f, -10.0f};
  float hit[3], normal[3];
  mesh->IntersectRay(start, through, hit, normal);
  mesh->IntersectSegment(start, through, hit, normal);
  for (std::uint32_t f = 0; f < mesh->FaceCount(); ++f)
    for (std::uint32_t index : mesh->Face(f)->indices) mesh->Vertex(index);
  return 0;
}
