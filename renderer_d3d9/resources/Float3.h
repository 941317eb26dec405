#pragma once
// Small value records for positions, normals and texture coordinates handed out by the
// vertex buffers and meshes.

namespace Vellor {

struct Float3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Float2 {
  float u = 0.0f;
  float v = 0.0f;
};

}  // namespace Vellor
