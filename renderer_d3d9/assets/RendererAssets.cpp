#include "renderer_d3d9/assets/RendererAssets.h"

#include <cctype>

namespace Korvo::Asset {

namespace {

// The kind names the payload, letters compared without regard to case.
bool KindIs(const char* kind, const char* name) {
  if (!kind) return false;
  for (; *kind && *name; ++kind, ++name)
    if (std::tolower(static_cast<unsigned char>(*kind)) != std::tolower(static_cast<unsigned char>(*name))) return false;
  return *kind == *name;
}

}  // namespace

void* KAssetFont::GetData(const char* kind) { return KindIs(kind, "Font") ? font : nullptr; }

KAssetMesh::KAssetMesh(const KMesh& source) : mesh(source) { mesh.CalculateBoundingBox(); }

void* KAssetMesh::GetData(const char* kind) {
  if (KindIs(kind, "VertexBuffer")) return vertexBuffer;
  if (KindIs(kind, "Mesh")) return &mesh;
  if (KindIs(kind, "BoundingBox")) return &mesh.Box();
  return nullptr;
}

}  // namespace Korvo::Asset
