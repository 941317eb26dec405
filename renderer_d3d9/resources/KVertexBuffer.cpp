/*
 * Keeps a block of interleaved vertices in main memory whose layout is worked out from the bits of
 * a vertex type. Create and FillFrom free the old block, compute the layout and then allocate, in
 * that order, because the size depends on the stride. Reads and writes go through the offsets in
 * layout_, where a negative offset means the type lacks that attribute. Setting a vertex touches
 * main memory alone, while the fill and append methods go on to the virtual hooks that a derived
 * buffer uses to refresh its device copy.
 */
#include "renderer_d3d9/resources/KVertexBuffer.h"

#include <cstdlib>
#include <cstring>

#include "base/log/DebugLog.h"
#include "renderer_d3d9/resources/Mesh.h"

namespace {

// Bytes of each attribute, in the order they lie in a vertex.
constexpr std::uint32_t kPositionBytes = 12;
// Four floats: the position followed by rhw at byte 12.
constexpr std::uint32_t kRhwPositionBytes = 16;
constexpr std::uint32_t kNormalBytes = 12;
constexpr std::uint32_t kColourBytes = 4;
constexpr std::uint32_t kTexCoordBytes = 8;

// Places an attribute of size bytes at the end of the layout when the type has it.
void Place(VertexType type, VertexType bit, std::uint32_t size, std::int32_t& offset, std::uint32_t& stride) {
  if ((type & bit) == 0) return;
  // The stride so far is the offset of the next attribute, so the order of the Place calls is the
  // order in memory.
  offset = static_cast<std::int32_t>(stride);
  stride += size;
}

// The value stored at `at`, or a zero value for null.
template <class T>
T Read(const std::uint8_t* at) {
  T out{};
  // Copying bytes avoids any demand on the alignment of the address.
  if (at) std::memcpy(&out, at, sizeof out);
  return out;
}

}  // namespace

VertexLayout VertexLayout::Of(VertexType type) {
  // Only the low 16 bits take part in the layout.
  type &= 0xFFFFu;
  VertexLayout layout;
  // The two position forms exclude each other, and the plain one wins if both bits are set.
  // Position, normal and texture coordinates give offsets 0, 12 and 24 with stride 32; the rhw
  // form with diffuse and texture coordinates gives 0, 16 and 20 with stride 28.
  if (type & VertexBits::Position) {
    Place(type, VertexBits::Position, kPositionBytes, layout.position, layout.stride);
  } else if (type & VertexBits::PositionRhw) {
    Place(type, VertexBits::PositionRhw, kRhwPositionBytes, layout.position, layout.stride);
    layout.rhw = layout.position + static_cast<std::int32_t>(kPositionBytes);
  }
  Place(type, VertexBits::Normal, kNormalBytes, layout.normal, layout.stride);
  Place(type, VertexBits::Diffuse, kColourBytes, layout.diffuse, layout.stride);
  Place(type, VertexBits::Specular, kColourBytes, layout.specular, layout.stride);
  Place(type, VertexBits::TexCoord, kTexCoordBytes, layout.texCoord, layout.stride);
  return layout;
}

KBasicVertexBuffer::~KBasicVertexBuffer() { std::free(data_); }

std::uint32_t KBasicVertexBuffer::ComputeLayout(VertexType type) {
  // A type of 0 stands for the buffer's current type.
  layout_ = VertexLayout::Of(type == 0 ? type_ : type);
  return layout_.stride;
}

// Resets the counts together with the pointer, so index checks fail while there is no block. The
// type and layout stay.
void KBasicVertexBuffer::FreeBlock() {
  std::free(data_);
  data_ = nullptr;
  byteSize_ = 0;
  vertexCount_ = 0;
  triangleCount_ = 0;
}

bool KBasicVertexBuffer::AllocateVertices(std::uint64_t vertexCount) {
  const std::uint64_t bytes = vertexCount * layout_.stride;
  // The count is tested on its own because with a stride of 0 the byte size is 0 for any count.
  // Callers free the old block beforehand, since data_ is simply overwritten here.
  if (vertexCount > MaxBytes || bytes > MaxBytes) {
    Qor::DebugLogError("KBasicVertexBuffer: %llu vertices of %u bytes are too many",
                       static_cast<unsigned long long>(vertexCount), layout_.stride);
    return false;
  }
  if (bytes > 0) {
    // Zeroed memory makes attributes that nobody writes read as zero.
    data_ = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    if (!data_) {
      Qor::DebugLogError("KBasicVertexBuffer: no memory for %llu bytes", static_cast<unsigned long long>(bytes));
      return false;
    }
  }
  vertexCount_ = static_cast<std::uint32_t>(vertexCount);
  triangleCount_ = vertexCount_ / 3;
  byteSize_ = static_cast<std::uint32_t>(bytes);
  return true;
}

bool KBasicVertexBuffer::Create(std::uint32_t triangleCount, VertexType type) {
  FreeBlock();
  type_ = type;
  ComputeLayout(type);
  return AllocateVertices(std::uint64_t{3} * triangleCount);
}

bool KBasicVertexBuffer::FillFrom(KVertexBuffer* source) {
  // Has to come first: FreeBlock would otherwise destroy the very vertices to be copied.
  if (source == this) return Restore();
  ReleaseDeviceBuffers();
  FreeBlock();
  if (!source) return false;
  type_ = source->Type();
  ComputeLayout(type_);
  // Only whole triangles are taken over: a source with 7 vertices gives 2 triangles, so 6 vertices
  // are copied.
  if (!AllocateVertices(std::uint64_t{3} * source->TriangleCount())) return false;
  // The source's block holds at least its whole triangles.
  if (byteSize_ > 0) std::memcpy(data_, source->Data(), byteSize_);
  return Restore();
}

bool KBasicVertexBuffer::FillFromMesh(Mesh::IMesh* mesh) {
  if (!mesh) return false;
  const Mesh::IMesh& source = *mesh;
  std::uint32_t running = 0;
  for (std::uint32_t f = 0; f < source.FaceCount(); ++f) {
    const MeshFace& face = *source.Face(f);
    // Corner c of face f goes to vertex 3f + c, so face 2, corner 1 lands in vertex 7. running
    // advances for a skipped corner as well, which keeps later faces in place. The buffer is not
    // enlarged; corners beyond its end are logged and dropped by SetVertex.
    for (int c = 0; c < 3; ++c, ++running) {
      const std::uint32_t index = face.indices[c];
      if (index >= source.VertexCount()) {
        Qor::DebugLogF("KBasicVertexBuffer::FillFromMesh Vertex index out of bounds! (%d >= %d)",
                       static_cast<int>(index), static_cast<int>(source.VertexCount()));
        continue;
      }
      const MeshVertex& vertex = *source.Vertex(index);
      const float position[3] = {vertex.x, vertex.y, vertex.z};
      const float uv[2] = {face.u[c], face.v[c]};
      SetVertex(running, position, face.normals[c], 1.0f, face.colours[c], uv);
    }
  }
  return Upload();
}

std::uint8_t* KBasicVertexBuffer::GrowByOne() {
  if (layout_.stride == 0) return nullptr;
  const std::uint64_t count = std::uint64_t{vertexCount_} + 1;
  const std::uint64_t bytes = count * layout_.stride;
  if (bytes > MaxBytes) return nullptr;
  // The old block is freed only after the new one is filled, so a failed allocation leaves the
  // buffer unchanged. Each call copies the whole block, which makes long runs of appends costly.
  auto* grown = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
  if (!grown) return nullptr;
  if (byteSize_ > 0) std::memcpy(grown, data_, byteSize_);
  std::free(data_);
  data_ = grown;
  vertexCount_ = static_cast<std::uint32_t>(count);
  // Rises only with every third vertex: 5 vertices make 1 triangle, 6 make 2.
  triangleCount_ = vertexCount_ / 3;
  byteSize_ = static_cast<std::uint32_t>(bytes);
  return data_ + byteSize_ - layout_.stride;
}

void KBasicVertexBuffer::AppendVertexRhw(const float position[3], float rhw, std::uint32_t diffuse,
                                         const float uv[2]) {
  std::uint8_t* vertex = GrowByOne();
  if (!vertex) return;
  WriteVertex(vertex, position, nullptr, &rhw, &diffuse, uv);
  // Must follow the write, because CDX9VertexBuffer answers it by making its device buffers again
  // and uploading the block.
  OnGrown();
}

void KBasicVertexBuffer::AppendVertex(const float position[3], std::uint32_t diffuse, const float uv[2]) {
  std::uint8_t* vertex = GrowByOne();
  if (!vertex) return;
  WriteVertex(vertex, position, nullptr, nullptr, &diffuse, uv);
  OnGrown();
}

void KBasicVertexBuffer::SetVertex(std::uint32_t index, const float position[3], const float normal[3], float rhw,
                                   std::uint32_t diffuse, const float uv[2]) {
  if (layout_.stride == 0) return;
  if (index >= vertexCount_) {
    Qor::DebugLogF("KBasicVertexBuffer::SetVertex Vertex out of bounds! (%d > %d)", static_cast<int>(index),
                   static_cast<int>(vertexCount_));
    return;
  }
  WriteVertex(data_ + std::size_t{index} * layout_.stride, position, normal, &rhw, &diffuse, uv);
}

void KBasicVertexBuffer::WriteVertex(std::uint8_t* vertex, const float position[3], const float normal[3],
                                     const float* rhw, const std::uint32_t* diffuse, const float uv[2]) const {
  auto write = [vertex](std::int32_t offset, const void* value, std::size_t bytes) {
    // A value is stored only if the layout has the attribute and the caller supplied it; otherwise
    // the bytes stay as they were. That lets the append methods pass null for what they do not
    // have.
    if (offset >= 0 && value) std::memcpy(vertex + offset, value, bytes);
  };
  write(layout_.position, position, kPositionBytes);
  write(layout_.rhw, rhw, sizeof(float));
  write(layout_.normal, normal, kNormalBytes);
  write(layout_.diffuse, diffuse, kColourBytes);
  write(layout_.texCoord, uv, kTexCoordBytes);
}

std::uint8_t* KBasicVertexBuffer::Attribute(std::uint32_t index, std::int32_t offset) const {
  if (offset < 0 || index >= vertexCount_) return nullptr;
  // With stride 32, the normal at offset 12 of vertex 3 lies at byte 3 * 32 + 12 = 108. The
  // pointer holds only until the block is replaced.
  return data_ + std::size_t{index} * layout_.stride + static_cast<std::size_t>(offset);
}

// Works for both position forms, as x, y and z come first in each. Like the other getters it gives
// zeros for a missing attribute or an index out of range.
Vellor::Float3 KBasicVertexBuffer::GetPosition(std::uint32_t index) {
  return Read<Vellor::Float3>(Attribute(index, layout_.position));
}

Vellor::Float3 KBasicVertexBuffer::GetNormal(std::uint32_t index) {
  return Read<Vellor::Float3>(Attribute(index, layout_.normal));
}

// A layout without rhw gives 0 here, not 1.
float KBasicVertexBuffer::GetRhw(std::uint32_t index) { return Read<float>(Attribute(index, layout_.rhw)); }

std::uint32_t KBasicVertexBuffer::GetDiffuse(std::uint32_t index) {
  return Read<std::uint32_t>(Attribute(index, layout_.diffuse));
}

Vellor::Float2 KBasicVertexBuffer::GetTexCoord(std::uint32_t index) {
  return Read<Vellor::Float2>(Attribute(index, layout_.texCoord));
}
