#pragma once
// Byte access for the image codecs: the library's little-endian reader, a writer that
// remembers a failed write, and the checked creation of image buffers from sizes found
// in files.

#include <cstddef>
#include <cstdint>

#include "base/graphic/ImageData.h"
#include "base/io/ByteReader.h"
#include "base/io/IOStream.h"

namespace Qor::Graphic {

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

// Pixels that a picture may always have, whatever its packed data: 1024 x 1024 costs a
// few megabytes and milliseconds, so formats whose data may leave areas untouched can
// still describe small blank pictures in a few bytes.
constexpr std::uint64_t kPackedPixelsAllowance = std::uint64_t{1} << 20;

// False with "file is shorter than its pixels" when `packed` bytes of data, each standing
// for at most `perByte` units (pixels or bytes) once unpacked, cannot make `unpacked`
// units beyond `allowance`. Decoders call it before allocating what the header declares.
bool CheckPackedSize(std::uint64_t unpacked, std::uint64_t packed, std::uint64_t perByte, std::uint64_t allowance,
                     const char* codec, const char* name);

// A new image of the given size and format, or null with a log line when the size is
// not positive, beyond the pixel budget, or the pixel block cannot be allocated.
ImageData* CreateCodecImage(std::int64_t width, std::int64_t height, ImageFormat format, const char* codec,
                            const char* name);

// Bytes of a stored row of `width` pixels of `bits` per pixel, padded to 4 bytes.
std::int64_t PaddedRowBytes(std::int64_t width, int bits);

}  // namespace Qor::Graphic
