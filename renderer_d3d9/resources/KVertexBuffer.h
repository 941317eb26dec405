#pragma once
// Vertex buffers: a triangle list kept as one block of interleaved vertices in main
// memory, laid out by the flexible-vertex-format bits of its type. KVertexBuffer is
// what the renderer hands out; KBasicVertexBuffer is the device-independent part, and a
// device class adds the device buffers.

#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "renderer_d3d9/resources/Float3.h"

// Byte offsets of the attributes within one vertex (-1: absent) and the stride.
struct VertexLayout {
  // Only the low 16 bits of the type count.
  static VertexLayout Of(VertexType type);

  std::int32_t position = -1;
  std::int32_t rhw = -1;
  std::int32_t normal = -1;
  std::int32_t diffuse = -1;
  std::int32_t specular = -1;
  std::int32_t texCoord = -1;
  std::uint32_t stride = 0;
};

// Keep the operations in this order.
class KVertexBuffer {
 public:
  KVertexBuffer() = default;
  KVertexBuffer(const KVertexBuffer&) = delete;
  KVertexBuffer& operator=(const KVertexBuffer&) = delete;
  virtual ~KVertexBuffer() = default;

  virtual bool CreateEmpty(VertexType type) = 0;
  // triangleCount zeroed triangles; false (no vertices) when the size cannot be had.
  virtual bool Create(std::uint32_t triangleCount, VertexType type) = 0;
  // Becomes a copy of source's type and vertices.
  virtual bool FillFrom(KVertexBuffer* source) = 0;
  virtual void ReleaseDeviceBuffers() = 0;
  // Re-creates the device buffers and uploads the vertices.
  virtual bool Restore() = 0;
  // Face f of the mesh fills vertices 3f to 3f + 2.
  virtual bool FillFromMesh(Mesh::IMesh* mesh) = 0;
  // Grow by one vertex and write the attributes given (null pointers: not written).
  virtual void AppendVertexRhw(const float position[3], float rhw, std::uint32_t diffuse, const float uv[2]) = 0;
  virtual void AppendVertex(const float position[3], std::uint32_t diffuse, const float uv[2]) = 0;
  // Writes the attributes that the layout has; the specular colour never.
  virtual void SetVertex(std::uint32_t index, const float position[3], const float normal[3], float rhw,
                         std::uint32_t diffuse, const float uv[2]) = 0;
  // Sets the attribute offsets for the type (0: the buffer's own) and returns the stride.
  virtual std::uint32_t ComputeLayout(VertexType type) = 0;
  virtual std::uint32_t VertexCount() = 0;
  virtual std::uint32_t TriangleCount() = 0;
  virtual VertexType Type() = 0;
  // The getters give zeros outside the buffer or for an absent attribute.
  virtual Vellor::Float3 GetPosition(std::uint32_t index) = 0;
  virtual Vellor::Float3 GetNormal(std::uint32_t index) = 0;
  virtual float GetRhw(std::uint32_t index) = 0;
  virtual std::uint32_t GetDiffuse(std::uint32_t index) = 0;
  virtual Vellor::Float2 GetTexCoord(std::uint32_t index) = 0;
  // Copies the vertices into the device buffers.
  virtual bool Upload() = 0;
  virtual void* Data() = 0;
};

// Leaves ReleaseDeviceBuffers, Restore and Upload to the device class.
class KBasicVertexBuffer : public KVertexBuffer {
 public:
  // Vertex blocks larger than this are refused.
  static constexpr std::uint64_t MaxBytes = 0x7FFFFFFFu;

  explicit KBasicVertexBuffer(KRenderer* renderer) : renderer_(renderer) {}
  ~KBasicVertexBuffer() override;

  bool CreateEmpty(VertexType type) override { return Create(0, type); }
  bool Create(std::uint32_t triangleCount, VertexType type) override;
  // Null: false, no vertices left; the buffer itself: unchanged, then Restore.
  bool FillFrom(KVertexBuffer* source) override;
  bool FillFromMesh(Mesh::IMesh* mesh) override;
  void AppendVertexRhw(const float position[3], float rhw, std::uint32_t diffuse, const float uv[2]) override;
  void AppendVertex(const float position[3], std::uint32_t diffuse, const float uv[2]) override;
  void SetVertex(std::uint32_t index, const float position[3], const float normal[3], float rhw,
                 std::uint32_t diffuse, const float uv[2]) override;
  std::uint32_t ComputeLayout(VertexType type) override;
  std::uint32_t VertexCount() override { return vertexCount_; }
  std::uint32_t TriangleCount() override { return triangleCount_; }
  VertexType Type() override { return type_; }
  Vellor::Float3 GetPosition(std::uint32_t index) override;
  Vellor::Float3 GetNormal(std::uint32_t index) override;
  float GetRhw(std::uint32_t index) override;
  std::uint32_t GetDiffuse(std::uint32_t index) override;
  Vellor::Float2 GetTexCoord(std::uint32_t index) override;
  void* Data() override { return data_; }

  KRenderer* Renderer() const { return renderer_; }
  const VertexLayout& Layout() const { return layout_; }
  std::uint32_t ByteSize() const { return byteSize_; }
  std::uint32_t Stride() const { return layout_.stride; }

 protected:
  // Called after a single vertex was appended; the device class re-uploads.
  virtual void OnGrown() {}

 private:
  // Frees the block and empties the counts (the type and layout stay).
  void FreeBlock();
  // A zeroed block for vertexCount vertices of the current stride; false (empty) when
  // the size overflows or the allocation fails.
  bool AllocateVertices(std::uint64_t vertexCount);
  // Adds one vertex at the end; its pointer, or null without a type.
  std::uint8_t* GrowByOne();
  // Attribute at offset of vertex index; null outside the buffer or when absent.
  std::uint8_t* Attribute(std::uint32_t index, std::int32_t offset) const;
  void WriteVertex(std::uint8_t* vertex, const float position[3], const float normal[3], const float* rhw,
                   const std::uint32_t* diffuse, const float uv[2]) const;

  KRenderer* renderer_ = nullptr;
  VertexType type_ = 0;
  VertexLayout layout_;
  std::uint32_t byteSize_ = 0;
  std::uint32_t vertexCount_ = 0;
  std::uint32_t triangleCount_ = 0;
  std::uint8_t* data_ = nullptr;
};
