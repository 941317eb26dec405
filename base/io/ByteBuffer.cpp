/*
 * Keeps its bytes in one owned heap block, with size never above capacity. Append and Resize get
 * room through Reallocate, ReadChunk replaces the content from a stream, and ToMemoryStream lends
 * the block to one. Growth beyond the capacity and Clear free the block, so pointers from At or
 * Data and streams over it must not be used afterwards.
 */
#include "base/io/ByteBuffer.h"

#include <cstring>
#include <utility>

#include "base/io/IOStream.h"
#include "base/io/LittleEndian.h"
#include "base/io/MemoryStream.h"
#include "base/log/DebugLog.h"

namespace Qor {

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)),
      capacity(std::exchange(other.capacity, 0)),
      chunkId(other.chunkId) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (this != &other) {
    Clear();
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
    capacity = std::exchange(other.capacity, 0);
    chunkId = other.chunkId;
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { delete[] data; }

std::uint8_t* ByteBuffer::At(std::uint32_t i) { return data && i < size ? data + i : nullptr; }
const std::uint8_t* ByteBuffer::At(std::uint32_t i) const { return data && i < size ? data + i : nullptr; }

// newCapacity must be at least size. The new block is allocated before the old one is freed, so a
// throwing new leaves the buffer unchanged.
void ByteBuffer::Reallocate(std::uint32_t newCapacity) {
  std::uint8_t* grown = new std::uint8_t[newCapacity]();
  if (size > 0) std::memcpy(grown, data, size);
  delete[] data;
  data = grown;
  capacity = newCapacity;
}

void ByteBuffer::Append(const void* src, std::uint32_t n) {
  if (src == nullptr || n == 0) return;
  // With size 10 and capacity 12, appending 4 bytes reallocates to 14.
  if (capacity - size < n) Reallocate(size + n);
  std::memcpy(data + size, src, n);
  size += n;
}

void ByteBuffer::AppendU32(std::uint32_t value) {
  std::uint8_t bytes[4];
  LittleEndian::Store32(bytes, value);
  Append(bytes, sizeof bytes);
}

void ByteBuffer::Clear() {
  delete[] data;
  data = nullptr;
  size = capacity = 0;
}

void ByteBuffer::Reserve(std::uint32_t n) {
  if (n <= capacity) return;
  Reallocate(n);
}

void ByteBuffer::Resize(std::uint32_t n) {
  if (n > size) Reserve(n);
  // Shrinking keeps the block for reuse, as FileStream's cache does.
  size = n;
}

bool ByteBuffer::ReadChunk(IIOStream* stream) {
  Clear();
  if (stream == nullptr) return false;
  chunkId = stream->ReadU16();
  std::uint32_t length = stream->ReadU32();
  // One check covers both fields: a cut id leaves nothing for the length, so that read falls short
  // too.
  if (stream->IsEof()) return false;
  // Tested before Resize, so a false length cannot cause a huge allocation.
  if (length > stream->BytesLeft()) {
    DebugLogError("ByteBuffer::ReadChunk: chunk 0x%04X claims %u bytes, the stream holds %llu", chunkId, length,
                  static_cast<unsigned long long>(stream->BytesLeft()));
    return false;
  }
  Resize(length);
  if (length > 0) stream->ReadBlock(data, length);
  return true;
}

std::unique_ptr<MemoryStream> ByteBuffer::ToMemoryStream() const {
  auto stream = std::make_unique<MemoryStream>();
  // A buffer without a block is refused by OpenMemory, and the stream comes back closed.
  stream->OpenMemory(data, size, 1);
  return stream;
}

}  // namespace Qor
