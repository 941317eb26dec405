#pragma once
// The Direct3D 9 vertex buffer: the main-memory triangle list of KBasicVertexBuffer
// spread over as many device buffers (DEFAULT pool, write-only) as the device's
// primitive limit asks for. The device buffers are dropped on every device reset and
// made again from the main-memory copy by Restore.

#include <cstdint>
#include <vector>

#include "renderer_d3d9/resources/KVertexBuffer.h"

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

class CDX9VertexBuffer : public KBasicVertexBuffer {
 public:
  // device: not owned; null makes a buffer that keeps its vertices but never draws.
  CDX9VertexBuffer(KRenderer* renderer, IDirect3DDevice9* device);
  ~CDX9VertexBuffer() override;

  // The vertices, then the device buffers.
  bool Create(std::uint32_t triangleCount, VertexType type) override;
  void ReleaseDeviceBuffers() override;
  // False without a device, or when the device buffers cannot be made.
  bool Restore() override;
  bool Upload() override;

  // Draws count triangles (0: as many as fit) of the list from vertex first on, through
  // every device buffer that holds some of them; nothing beyond the buffer's end. Across
  // device buffers a start that is not a multiple of 3 leaves out the triangle that
  // would straddle two of them. False without device buffers or when no whole triangle
  // starts at first.
  bool Draw(std::uint32_t first, std::uint32_t count);

  std::size_t DeviceBufferCount() const { return deviceBuffers_.size(); }
  // The most triangles one device buffer holds; 0 until the buffers are made.
  std::uint32_t TrianglesPerBuffer() const { return trianglesPerBuffer_; }

 protected:
  void OnGrown() override { Restore(); }

 private:
  bool MakeDeviceBuffers();
  // Triangles held by device buffer i.
  std::uint32_t TrianglesIn(std::size_t i);

  IDirect3DDevice9* device_ = nullptr;
  std::vector<IDirect3DVertexBuffer9*> deviceBuffers_;
  std::uint32_t trianglesPerBuffer_ = 0;
};
