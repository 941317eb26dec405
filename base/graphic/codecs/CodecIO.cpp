#include "base/graphic/codecs/CodecIO.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

ByteReader::ByteReader(IIOStream& stream) : stream_(stream), buffer_(kChunk) {
  const std::uint64_t size = stream.GetSize();
  const std::uint64_t at = stream.Tell();
  bufferStart_ = at <= size ? at : 0;
  size_ = size;
}

bool ByteReader::Refill() {
  bufferStart_ += end_;
  pos_ = end_ = 0;
  if (failed_) return false;
  end_ = stream_.ReadBlock(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
  return end_ > 0;
}

std::uint8_t ByteReader::SlowU8() {
  if (Refill()) return buffer_[pos_++];
  failed_ = true;
  return 0;
}

std::uint16_t ByteReader::U16() {
  const std::uint16_t low = U8();
  return static_cast<std::uint16_t>(low | (U8() << 8));
}

std::uint32_t ByteReader::U32() {
  const std::uint32_t low = U16();
  return low | (std::uint32_t{U16()} << 16);
}

bool ByteReader::Read(void* dst, std::size_t n) {
  auto* out = static_cast<std::uint8_t*>(dst);
  while (n > 0) {
    if (pos_ == end_) {
      if (n >= buffer_.size() && !failed_) {
        // Large blocks go straight from the stream into the target.
        bufferStart_ += end_;
        pos_ = end_ = 0;
        const auto want = static_cast<std::uint32_t>(std::min<std::size_t>(n, 0x40000000u));
        const std::uint32_t got = stream_.ReadBlock(out, want);
        bufferStart_ += got;
        out += got;
        n -= got;
        if (got == want) continue;
      } else if (Refill()) {
        continue;
      }
      std::memset(out, 0, n);
      failed_ = true;
      return false;
    }
    const std::size_t take = std::min(n, end_ - pos_);
    std::memcpy(out, buffer_.data() + pos_, take);
    pos_ += take;
    out += take;
    n -= take;
  }
  return true;
}

bool ByteReader::Skip(std::uint64_t n) { return SeekTo(Position() + n); }

bool ByteReader::SeekTo(std::uint64_t position) {
  if (position >= bufferStart_ && position <= bufferStart_ + end_) {
    pos_ = static_cast<std::size_t>(position - bufferStart_);
    return true;
  }
  if (position > size_ || stream_.SeekTo(static_cast<std::int64_t>(position), 0) < 0 ||
      stream_.Tell() != position) {
    failed_ = true;
    return false;
  }
  bufferStart_ = position;
  pos_ = end_ = 0;
  return true;
}

bool ByteReader::AtEnd() {
  if (pos_ < end_) return false;
  return failed_ || !Refill();
}

void ByteWriter::U16(std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  Write(bytes, 2);
}

void ByteWriter::U32(std::uint32_t value) {
  U16(static_cast<std::uint16_t>(value));
  U16(static_cast<std::uint16_t>(value >> 16));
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
  if (width > ImageData::kMaxPixels || height > ImageData::kMaxPixels || width * height > ImageData::kMaxPixels) {
    LogCodecError(codec, name, "image size is beyond the pixel budget");
    return false;
  }
  return true;
}

ImageData* CreateCodecImage(std::int64_t width, std::int64_t height, ImageFormat format, const char* codec,
                            const char* name) {
  if (!CheckImageSize(width, height, codec, name)) return nullptr;
  auto* image = new (std::nothrow) ImageData;
  if (!image || !image->CreateData(static_cast<int>(width), static_cast<int>(height), format)) {
    LogCodecError(codec, name, "cannot create the pixel buffer");
    delete image;
    return nullptr;
  }
  return image;
}

std::int64_t PaddedRowBytes(std::int64_t width, int bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace Qor::Graphic
