/*
 * Serves reads from a window of bytes, which is either the whole span or a buffer refilled from
 * the stream when it runs dry. The window covers windowStart_ to windowStart_ + end_, and the
 * stream itself is kept at that end, so nothing else may move it while the reader is in use.
 * Refill steps over whatever the window holds and is therefore called only once the window is used
 * up.
 */
#include "base/io/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Qor {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
// Bytes per ReadBlock call when a large block goes straight into its target.
constexpr std::size_t kLargestBlock = 0x40000000u;
}  // namespace

ByteReader::ByteReader(const void* data, std::size_t size)
    : window_(static_cast<const std::uint8_t*>(data)), end_(data ? size : 0), size_(end_) {}

ByteReader::ByteReader(IIOStream& stream) : stream_(&stream), buffer_(kChunk), window_(buffer_.data()) {
  const std::uint64_t size = stream.GetSize();
  const std::uint64_t at = stream.Tell();
  // A closed FileStream tells a position above its size; such a start counts as 0.
  windowStart_ = at <= size ? at : 0;
  size_ = size;
}

bool ByteReader::Fail() {
  failed_ = true;
  return false;
}

bool ByteReader::Refill() {
  if (!stream_) return false;
  windowStart_ += end_;
  pos_ = end_ = 0;
  if (failed_) return false;
  end_ = stream_->ReadBlock(buffer_.data(), static_cast<std::uint32_t>(buffer_.size()));
  return end_ > 0;
}

std::uint8_t ByteReader::SlowU8() {
  if (Refill()) return window_[pos_++];
  Fail();
  return 0;
}

bool ByteReader::Read(void* dst, std::size_t n) {
  auto* out = static_cast<std::uint8_t*>(dst);
  while (n > 0) {
    if (pos_ == end_) {
      // With 1000 bytes at hand, a read of 70000 copies those first, then fetches the other 69000
      // directly, as they are not fewer than the buffer's 65536.
      if (stream_ && n >= buffer_.size() && !failed_) {
        // Large blocks go straight from the stream into the target.
        windowStart_ += end_;
        pos_ = end_ = 0;
        // The cap keeps the count within ReadBlock's 32 bits.
        const auto want = static_cast<std::uint32_t>(std::min(n, kLargestBlock));
        const std::uint32_t got = stream_->ReadBlock(out, want);
        windowStart_ += got;
        out += got;
        n -= got;
        if (got == want) continue;
      } else if (Refill()) {
        continue;
      }
      std::memset(out, 0, n);
      return Fail();
    }
    const std::size_t take = std::min(n, end_ - pos_);
    std::memcpy(out, window_ + pos_, take);
    pos_ += take;
    out += take;
    n -= take;
  }
  return true;
}

bool ByteReader::Skip(std::uint64_t n) {
  if (n > std::numeric_limits<std::uint64_t>::max() - Position()) return Fail();
  return SeekTo(Position() + n);
}

bool ByteReader::SeekTo(std::uint64_t position) {
  // The window's end counts as inside, so a span can be positioned at its very end.
  if (position >= windowStart_ && position <= windowStart_ + end_) {
    pos_ = static_cast<std::size_t>(position - windowStart_);
    return true;
  }
  // FileStream::Seek reports a refused move as 0, not as a negative value, so Tell has to confirm
  // the position.
  if (!stream_ || position > size_ || stream_->SeekTo(static_cast<std::int64_t>(position), 0) < 0 ||
      stream_->Tell() != position) {
    return Fail();
  }
  windowStart_ = position;
  pos_ = end_ = 0;
  return true;
}

bool ByteReader::AtEnd() {
  if (pos_ < end_) return false;
  // Asking may load the next piece, but meeting the end here does not set failed_.
  return failed_ || !Refill();
}

}  // namespace Qor
