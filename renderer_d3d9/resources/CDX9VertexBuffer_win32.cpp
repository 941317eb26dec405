#include "renderer_d3d9/resources/CDX9VertexBuffer.h"

#include <d3d9.h>

#include <algorithm>
#include <cstring>

#include "base/log/DebugLog.h"

CDX9VertexBuffer::CDX9VertexBuffer(KRenderer* renderer, IDirect3DDevice9* device)
    : KBasicVertexBuffer(renderer), device_(device) {}

CDX9VertexBuffer::~CDX9VertexBuffer() { ReleaseDeviceBuffers(); }

bool CDX9VertexBuffer::Create(std::uint32_t triangleCount, VertexType type) {
  if (!KBasicVertexBuffer::Create(triangleCount, type)) return false;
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
  return before >= total ? 0 : static_cast<std::uint32_t>(std::min<std::uint64_t>(trianglesPerBuffer_, total - before));
}

bool CDX9VertexBuffer::Upload() {
  const std::uint32_t triangleBytes = Stride() * 3;
  const auto* vertices = static_cast<const std::uint8_t*>(Data());
  std::size_t offset = 0;
  for (std::size_t i = 0; i < deviceBuffers_.size(); ++i) {
    const std::size_t bytes = std::size_t{TrianglesIn(i)} * triangleBytes;
    void* target = nullptr;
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
  const std::uint64_t total = TriangleCount();
  if (!device_ || deviceBuffers_.empty() || first >= total) return false;
  if (FAILED(device_->SetFVF(Type()))) Qor::DebugLogF("SetVertexShader failed");
  const std::uint64_t end = count == 0 ? total : std::min<std::uint64_t>(total, std::uint64_t{first} + count);
  std::uint64_t base = 0;
  for (std::size_t i = 0; i < deviceBuffers_.size() && base < end; ++i) {
    const std::uint32_t held = TrianglesIn(i);
    const std::uint64_t from = std::max<std::uint64_t>(first, base);
    const std::uint64_t to = std::min<std::uint64_t>(end, base + held);
    if (from < to) {
      device_->SetStreamSource(0, deviceBuffers_[i], 0, Stride());
      const HRESULT result = device_->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>((from - base) * 3),
                                                    static_cast<UINT>(to - from));
      if (FAILED(result)) Qor::DebugLogF("Display failed %x", static_cast<unsigned>(result));
    }
    base += held;
  }
  return true;
}
