#pragma once
// Writes mesh files for tests: the header, then chunks whose payloads are assembled
// value by value, little-endian.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

class MeshFileBuilder {
 public:
  explicit MeshFileBuilder(std::uint16_t magic = 0xABCD) {
    Put(magic, 2);
    Put(0, 4);
    Put(0, 4);
  }

  // Starts a chunk. length -1: the payload's own length, written when the next chunk
  // starts or the bytes are taken; else the length given (to write damaged files).
  MeshFileBuilder& Chunk(std::uint16_t id, std::int64_t length = -1) {
    Finish();
    Put(id, 2);
    lengthAt_ = bytes_.size();
    Put(0, 4);
    declared_ = length;
    open_ = true;
    return *this;
  }
  MeshFileBuilder& U8(std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) Put(v, 1);
    return *this;
  }
  MeshFileBuilder& U32(std::initializer_list<std::uint32_t> values) {
    for (std::uint32_t v : values) Put(v, 4);
    return *this;
  }
  MeshFileBuilder& I32(std::initializer_list<std::int32_t> values) {
    for (std::int32_t v : values) Put(static_cast<std::uint32_t>(v), 4);
    return *this;
  }
  MeshFileBuilder& F32(std::initializer_list<float> values) {
    for (float v : values) {
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      Put(bits, 4);
    }
    return *this;
  }
  // The end chunk 0xFFFF with length 0.
  MeshFileBuilder& End() { return Chunk(0xFFFF); }

  std::vector<std::uint8_t> Bytes() {
    Finish();
    return bytes_;
  }

 private:
  void Put(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Finish() {
    if (!open_) return;
    open_ = false;
    const std::uint64_t length = declared_ >= 0 ? static_cast<std::uint64_t>(declared_) : bytes_.size() - lengthAt_ - 4;
    for (int i = 0; i < 4; ++i) bytes_[lengthAt_ + i] = static_cast<std::uint8_t>(length >> (8 * i));
  }

  std::vector<std::uint8_t> bytes_;
  std::size_t lengthAt_ = 0;
  std::int64_t declared_ = -1;
  bool open_ = false;
};
