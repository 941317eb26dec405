/*
 * Serves the image decoders and encoders with stream output, size checks and row arithmetic. The
 * integer and padding writers all pass through ByteWriter::Write, where a short write clears a
 * flag that stops the later ones, so an encoder can emit a whole file and ask Ok() once.
 * CreateCodecImage runs CheckImageSize before it allocates, while CheckPackedSize is a separate
 * test that needs the number of packed bytes.
 */
#include "base/graphic/codecs/CodecIO.h"

#include <algorithm>
#include <new>

#include "base/log/DebugLog.h"

namespace Qor::Graphic {

void ByteWriter::U16(std::uint16_t value) {
  std::uint8_t bytes[2];
  LittleEndian::Store16(bytes, value);
  Write(bytes, sizeof bytes);
}

void ByteWriter::U32(std::uint32_t value) {
  std::uint8_t bytes[4];
  LittleEndian::Store32(bytes, value);
  Write(bytes, sizeof bytes);
}

void ByteWriter::Zeros(std::size_t n) {
  static const std::uint8_t zeros[64] = {};
  while (n > 0) {
    const std::size_t take = std::min(n, sizeof zeros);
    Write(zeros, take);
    n -= take;
  }
}

void ByteWriter::Write(const void* src, std::size_t n) {
  if (!ok_ || n == 0) return;
  ok_ = stream_.WriteBlock(src, static_cast<std::uint32_t>(n)) == n;
}

void LogCodecError(const char* codec, const char* name, const char* problem) {
  DebugLogError("%s: %s: %s", codec, name ? name : "(memory)", problem);
}

bool CheckImageSize(std::int64_t width, std::int64_t height, const char* codec, const char* name) {
  if (width <= 0 || height <= 0) {
    LogCodecError(codec, name, "image size is not positive");
    return false;
  }
  // Each side is compared on its own first, which keeps huge values out of the multiplication.
  if (width > ImageData::kMaxPixels || height > ImageData::kMaxPixels || width * height > ImageData::kMaxPixels) {
    LogCodecError(codec, name, "image size is beyond the pixel budget");
    return false;
  }
  return true;
}

bool CheckPackedSize(std::uint64_t unpacked, std::uint64_t packed, std::uint64_t perByte, std::uint64_t allowance,
                     const char* codec, const char* name) {
  // The products below stay far from overflow: files and images are bounded long before.
  if (unpacked <= allowance || unpacked <= packed * perByte) return true;
  LogCodecError(codec, name, "file is shorter than its pixels");
  return false;
}

ImageData* CreateCodecImage(std::int64_t width, std::int64_t height, ImageFormat format, const char* codec,
                            const char* name) {
  if (!CheckImageSize(width, height, codec, name)) return nullptr;
  auto* image = new (std::nothrow) ImageData;
  if (!image || !image->CreateData(static_cast<int>(width), static_cast<int>(height), format)) {
    LogCodecError(codec, name, "cannot create the pixel buffer");
    // Deleting null does nothing, so one branch serves both a failed new and a failed CreateData.
    delete image;
    return nullptr;
  }
  return image;
}

// Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
// 16 bytes.
std::int64_t PaddedRowBytes(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace Qor::Graphic
