#pragma once
// The asset objects that only the renderer can build: a font and a mesh with its vertex
// buffer. Neither owns its font or buffer; the renderer does.

#include "engine/assets/KAsset.h"
#include "renderer_d3d9/resources/KMesh.h"

class KFont;
class KVertexBuffer;

namespace Korvo::Asset {

class KAssetFont : public KAsset {
 public:
  bool Clear() override { return false; }
  // "Font": the font.
  void* GetData(const char* kind) override;

  KFont* font = nullptr;
};

class KAssetMesh : public KAsset {
 public:
  // A copy of the mesh, its bounding box recomputed.
  explicit KAssetMesh(const KMesh& source);
  bool Clear() override { return false; }
  // "VertexBuffer": the buffer; "Mesh": the mesh; "BoundingBox": the mesh's box.
  void* GetData(const char* kind) override;

  KMesh mesh;
  KVertexBuffer* vertexBuffer = nullptr;
};

}  // namespace Korvo::Asset
