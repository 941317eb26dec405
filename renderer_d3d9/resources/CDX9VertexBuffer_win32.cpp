/*
 * Splits a triangle list held in main memory over one or more Direct3D vertex buffers and draws
 * ranges of it. Create and Restore lead to MakeDeviceBuffers, which settles how many triangles go
 * in a buffer, and then to Upload, which copies the vertices in list order. Upload and Draw both
 * walk the buffers by TrianglesIn, so they depend on the split that MakeDeviceBuffers stored. A
 * vertex changed in main memory reaches the screen only after another Upload or Restore.
 */
#include "renderer_d3d9/resources/CDX9VertexBuffer.h"

#include <d3d9.h>

#include <algorithm>
#include <cstring>

#include "base/log/DebugLog.h"

CDX9VertexBuffer::CDX9VertexBuffer(KRenderer* renderer, IDirect3DDevice9* device)
    : KBasicVertexBuffer(renderer), device_(device) {}

// The release has to happen here: once the base destructor runs, a virtual call no longer reaches
// this class.
CDX9VertexBuffer::~CDX9VertexBuffer() { ReleaseDeviceBuffers(); }

bool CDX9VertexBuffer::Create(std::uint32_t triangleCount, VertexType type) {
  if (!KBasicVertexBuffer::Create(triangleCount, type)) return false;
  // Without a device the main-memory vertices alone count as success.
  return !device_ || Restore();
}

void CDX9VertexBuffer::ReleaseDeviceBuffers() {
  for (IDirect3DVertexBuffer9* buffer : deviceBuffers_) buffer->Release();
  deviceBuffers_.clear();
}

bool CDX9VertexBuffer::Restore() {
  if (!device_) return false;
  ReleaseDeviceBuffers();
  return MakeDeviceBuffers() && Upload();
}

bool CDX9VertexBuffer::MakeDeviceBuffers() {
  D3DCAPS9 caps;
  if (!device_ || FAILED(device_->GetDeviceCaps(&caps))) return false;
  ReleaseDeviceBuffers();
  const std::uint32_t total = TriangleCount();
  std::uint32_t perBuffer = caps.MaxPrimitiveCount;
  // The index limit matters only when the list is longer than it allows. With both limits at 65535
  // and 30000 triangles, perBuffer becomes 65535 / 3 = 21845, giving buffers of 21845 and 8155
  // triangles.
  if (caps.MaxVertexIndex / 3 < total) perBuffer = std::min<std::uint32_t>(perBuffer, caps.MaxVertexIndex / 3);
  if (total > 0 && perBuffer == 0) {
    Qor::DebugLogError("CDX9VertexBuffer: the device draws no triangles (primitive limit 0)");
    return false;
  }
  trianglesPerBuffer_ = perBuffer;
  for (std::uint32_t made = 0; made < total;) {
    const std::uint32_t n = std::min(perBuffer, total - made);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device_->CreateVertexBuffer(Stride() * 3 * n, D3DUSAGE_WRITEONLY, Type(), D3DPOOL_DEFAULT, &buffer,
                                           nullptr))) {
      Qor::DebugLogF("CD3DViewer::CreateVertexBuffer: CreateVertexBuffer failed");
      // Drops the buffers already made, so a failure leaves none instead of the front part of the
      // list.
      ReleaseDeviceBuffers();
      return false;
    }
    deviceBuffers_.push_back(buffer);
    made += n;
  }
  return true;
}

std::uint32_t CDX9VertexBuffer::TrianglesIn(std::size_t i) {
  const std::uint64_t before = std::uint64_t{trianglesPerBuffer_} * i;
  const std::uint64_t total = TriangleCount();
  // The last buffer holds the remainder; an index past the split gives 0. The sums are 64-bit so
  // the product cannot wrap.
  return before >= total ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(trianglesPerBuffer_, total - before));
}

bool CDX9VertexBuffer::Upload() {
  const std::uint32_t triangleBytes = Stride() * 3;
  const auto* vertices = static_cast<const std::uint8_t*>(Data());
  std::size_t offset = 0;
  for (std::size_t i = 0; i < deviceBuffers_.size(); ++i) {
    const std::size_t bytes = std::size_t{TrianglesIn(i)} * triangleBytes;
    void* target = nullptr;
    // Offset and size 0 lock the whole buffer. A failure leaves the earlier buffers already
    // refilled.
    if (FAILED(deviceBuffers_[i]->Lock(0, 0, &target, 0))) {
      Qor::DebugLogError("CDX9VertexBuffer: Lock of device buffer %u failed", static_cast<unsigned>(i));
      return false;
    }
    std::memcpy(target, vertices + offset, bytes);
    deviceBuffers_[i]->Unlock();
    offset += bytes;
  }
  return true;
}

bool CDX9VertexBuffer::Draw(std::uint32_t first, std::uint32_t count) {
  // Triangle k starts at vertex first + 3k; only whole triangles inside the buffer are drawn.
  const std::uint64_t vertices = std::uint64_t{TriangleCount()} * 3;
  if (!device_ || deviceBuffers_.empty() || std::uint64_t{first} + 3 > vertices) return false;
  const std::uint64_t fitting = (vertices - first) / 3;
  const std::uint64_t wanted = count == 0 ? fitting : std::min<std::uint64_t>(fitting, count);
  const std::uint64_t end = first + 3 * wanted;  // one past the last vertex drawn
  if (FAILED(device_->SetFVF(Type()))) Qor::DebugLogF("SetVertexShader failed");
  std::uint64_t base = 0;  // the first vertex of device buffer i
  for (std::size_t i = 0; i < deviceBuffers_.size() && base < end; ++i) {
    const std::uint64_t limit = base + std::uint64_t{TrianglesIn(i)} * 3;
    // The first triangle that starts in this buffer; one that began in the buffer before
    // and runs into this one (a start off a multiple of 3) cannot be drawn from either.
    const std::uint64_t from = base <= first ? first : first + (base - first + 2) / 3 * 3;
    // With 2 triangles per buffer, 4 in all, first = 1 and count = 0, end is 10. Buffer 0 draws
    // vertices 1 to 3; buffer 1 has base 6, so from is 7 and it draws 7 to 9. The triangle 4 to 6
    // straddles the two and is left out.
    const std::uint64_t to = std::min(end, limit);
    if (from + 3 <= to) {
      device_->SetStreamSource(0, deviceBuffers_[i], 0, Stride());
      // The start vertex counts from the front of the bound buffer, hence from - base.
      const HRESULT result = device_->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(from - base),
                                                    static_cast<UINT>((to - from) / 3));
      if (FAILED(result)) Qor::DebugLogF("Display failed %x", static_cast<unsigned>(result));
    }
    base = limit;
  }
  return true;
}
