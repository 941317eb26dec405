/*
 * Hands out a font, mesh, vertex buffer or bounding box by its kind name; an unknown kind gives
 * null, and returned pointers stay borrowed.
 */
#include "renderer_d3d9/assets/RendererAssets.h"

namespace Korvo::Asset {

void* KAssetFont::GetData(const char* kind) { return KindIs(kind, "Font") ? font : nullptr; }

// The box is computed on the copy, so the source stays as it was and GetData can return the box
// without computing it. A later change to the mesh needs CalculateBoundingBox again.
KAssetMesh::KAssetMesh(const KMesh& source) : mesh(source) { mesh.CalculateBoundingBox(); }

void* KAssetMesh::GetData(const char* kind) {
  if (KindIs(kind, "VertexBuffer")) return vertexBuffer;
  if (KindIs(kind, "Mesh")) return &mesh;
  if (KindIs(kind, "BoundingBox")) return &mesh.Box();
  return nullptr;
}

}  // namespace Korvo::Asset
