#pragma once
// The growable byte block of the library; it also reads one chunk of a stream
// (u16 id, u32 payload length, payload).

#include <cstdint>
#include <memory>

namespace Qor {

class IIOStream;
class MemoryStream;

class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer();

  // Pointer to byte i; null when i is not below the size.
  std::uint8_t* At(std::uint32_t i);
  const std::uint8_t* At(std::uint32_t i) const;
  // Grows to exactly size + n when the free capacity is short.
  void Append(const void* src, std::uint32_t n);
  void AppendU32(std::uint32_t value);
  void Clear();
  // Capacity n at least; new bytes are zero.
  void Reserve(std::uint32_t n);
  void Resize(std::uint32_t n);
  // Reads one chunk; false when the header is cut or the payload is longer than the
  // bytes left in the stream.
  bool ReadChunk(IIOStream* stream);
  // A stream that reads these bytes; the buffer must outlive it.
  std::unique_ptr<MemoryStream> ToMemoryStream() const;

  std::uint8_t* Data() { return data; }
  const std::uint8_t* Data() const { return data; }
  std::uint32_t Size() const { return size; }
  std::uint32_t Capacity() const { return capacity; }
  std::uint16_t ChunkId() const { return chunkId; }

 private:
  void Reallocate(std::uint32_t newCapacity);

  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t capacity = 0;
  std::uint16_t chunkId = 0;
};

}  // namespace Qor
