#pragma once
// Reads little-endian values and byte blocks from a span of bytes or, through a buffer
// of its own, from a stream (its ReadBlock, GetSize, Tell and Seek). It never reads past
// the end: a read that runs out delivers 0 (a block is zero-filled), moves to the end
// and sets Failed(), which stays set.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/io/IOStream.h"
#include "base/io/LittleEndian.h"

namespace Qor {

class ByteReader {
 public:
  // The size bytes at data, which must outlive the reader.
  ByteReader(const void* data, std::size_t size);
  // The stream from its current position on.
  explicit ByteReader(IIOStream& stream);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  std::uint8_t U8() {
    if (pos_ < end_) return window_[pos_++];
    return SlowU8();
  }
  std::uint16_t U16() {
    std::uint8_t bytes[2];
    return Read(bytes, sizeof bytes) ? LittleEndian::Load16(bytes) : 0;
  }
  std::uint32_t U32() {
    std::uint8_t bytes[4];
    return Read(bytes, sizeof bytes) ? LittleEndian::Load32(bytes) : 0;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // Copies n bytes; a short read zero-fills the rest and answers false.
  bool Read(void* dst, std::size_t n);
  bool Skip(std::uint64_t n);
  // Moves to an absolute position; false (and Failed()) past the end.
  bool SeekTo(std::uint64_t position);

  bool Failed() const { return failed_; }
  bool AtEnd();
  // Positions count from the start of the span or of the stream.
  std::uint64_t Position() const { return windowStart_ + pos_; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Remaining() const { return size_ > Position() ? size_ - Position() : 0; }

 private:
  // The next piece of the stream into the buffer; false at the end, after a failure
  // and always for a span.
  bool Refill();
  std::uint8_t SlowU8();
  bool Fail();

  IIOStream* stream_ = nullptr;
  std::vector<std::uint8_t> buffer_;
  // The bytes at hand: the span itself, or the buffer holding stream bytes from windowStart_.
  const std::uint8_t* window_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t windowStart_ = 0;
  std::uint64_t size_ = 0;
  bool failed_ = false;
};

}  // namespace Qor
