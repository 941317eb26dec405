#pragma once
// Byte access for the image codecs: a buffered little-endian reader that remembers when
// the input ran out, a writer that remembers a failed write, and the checked creation of
// image buffers from sizes found in files.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/io/IOStream.h"

namespace Qor::Graphic {

class ByteReader {
 public:
  explicit ByteReader(IIOStream& stream);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // Reads past the end deliver 0 (or zero bytes) and set Failed().
  std::uint8_t U8() {
    if (pos_ < end_) return buffer_[pos_++];
    return SlowU8();
  }
  std::uint16_t U16();
  std::uint32_t U32();
  // Copies n bytes; a short read zero-fills the rest and answers false.
  bool Read(void* dst, std::size_t n);
  bool Skip(std::uint64_t n);
  // Moves to an absolute position of the stream; false (and Failed()) past the end.
  bool SeekTo(std::uint64_t position);

  bool Failed() const { return failed_; }
  bool AtEnd();
  std::uint64_t Position() const { return bufferStart_ + pos_; }
  std::uint64_t Size() const { return size_; }
  std::uint64_t Remaining() const { return size_ > Position() ? size_ - Position() : 0; }

 private:
  bool Refill();
  std::uint8_t SlowU8();

  IIOStream& stream_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bufferStart_ = 0;
  std::uint64_t size_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  explicit ByteWriter(IIOStream& stream) : stream_(stream) {}

  void U8(std::uint8_t value) { Write(&value, 1); }
  void U16(std::uint16_t value);
  void U32(std::uint32_t value);
  void Zeros(std::size_t n);
  void Write(const void* src, std::size_t n);
  // True while every write went through.
  bool Ok() const { return ok_; }

 private:
  IIOStream& stream_;
  bool ok_ = true;
};

// Logs "<codec>: <name>: <problem>" as an error line.
void LogCodecError(const char* codec, const char* name, const char* problem);

// The size is positive and within the pixel budget; else false with a log line.
bool CheckImageSize(std::int64_t width, std::int64_t height, const char* codec, const char* name);

// A new image of the given size and format, or null with a log line when the size is
// not positive, beyond the pixel budget, or the pixel block cannot be allocated.
ImageData* CreateCodecImage(std::int64_t width, std::int64_t height, ImageFormat format, const char* codec,
                            const char* name);

// Bytes of a stored row of `width` pixels of `bits` per pixel, padded to 4 bytes.
std::int64_t PaddedRowBytes(std::int64_t width, int bits);

}  // namespace Qor::Graphic
