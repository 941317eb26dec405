/*
 * Reads from memory it does not own or appends to a ByteBuffer, its own or an attached one. A
 * non-null data marks a stream open for reading; in write mode data stays null, so reads and seeks
 * are refused there. The memory or attached buffer must stay alive while in use, and a buffer
 * being read must not reallocate, because only its pointer is kept.
 */
#include "base/io/MemoryStream.h"

#include <cstring>

namespace Qor {

namespace {
constexpr int ReadMode = 1;
constexpr int WriteMode = 2;
constexpr int SharedReadMode = 5;

bool IsReadMode(int mode) { return mode == ReadMode || mode == SharedReadMode; }
}  // namespace

bool MemoryStream::OpenForReading(const void* bytes, std::uint32_t count, int readMode) {
  data = static_cast<const std::uint8_t*>(bytes);
  size = data ? count : 0;
  position = 0;
  // Null cannot be opened, but a non-null pointer with count 0 can, and its first read of a byte
  // reports the end.
  open = data != nullptr;
  mode = open ? readMode : 0;
  return open;
}

bool MemoryStream::OpenMemory(const void* bytes, std::uint32_t count, int openMode) {
  // A stream open for reading must be closed first; one open for writing may be reopened and then
  // starts afresh.
  if (data) return false;
  if (openMode == ReadMode) return OpenForReading(bytes, count, openMode);
  if (openMode != WriteMode) return false;
  // Write mode ignores bytes and count and discards earlier output.
  ownBuffer.Clear();
  attached = nullptr;
  size = position = 0;
  mode = WriteMode;
  open = true;
  return true;
}

bool MemoryStream::OpenBuffer(ByteBuffer& buffer, int openMode) {
  if (data) return false;
  if (openMode == ReadMode) return OpenForReading(buffer.Data(), buffer.Size(), openMode);
  if (openMode != WriteMode) return false;
  attached = &buffer;
  // Bytes already in the buffer stay and count towards the size; writes go after them.
  size = buffer.Size();
  position = 0;
  mode = WriteMode;
  open = true;
  return true;
}

bool MemoryStream::OpenReadOnly(const ByteBuffer& buffer, int openMode) {
  // Unlike the other two open methods, this one also takes mode 5.
  if (data || !IsReadMode(openMode)) return false;
  return OpenForReading(buffer.Data(), buffer.Size(), openMode);
}

void MemoryStream::Close() {
  // ownBuffer is left alone, so OwnBuffer still gives the written bytes after closing.
  data = nullptr;
  size = position = 0;
  mode = 0;
  attached = nullptr;
  open = false;
}

bool MemoryStream::IsOpen() { return (mode == WriteMode && open) || IsReadMode(mode) || data || attached; }

std::uint32_t MemoryStream::ReadBlock(void* dst, std::uint32_t n) {
  if (!data || !open) {
    endOrError = true;
    return 0;
  }
  if (!IsReadMode(mode)) return 0;
  // Cannot wrap, since reads and Seek keep position at or below size.
  std::uint32_t left = size - position;
  std::uint32_t count = n <= left ? n : left;
  if (count > 0) std::memcpy(dst, data + position, count);
  position += count;
  // With 2 bytes left, a read of 2 leaves the flag false and a read of 4 delivers 2 and sets it.
  endOrError = count < n;
  return count;
}

std::uint32_t MemoryStream::WriteBlock(const void* src, std::uint32_t n) {
  if (mode != WriteMode || !open || src == nullptr) return 0;
  ByteBuffer& target = Target();
  target.Append(src, n);
  size = target.Size();
  return n;
}

int MemoryStream::Seek(std::uint32_t offsetLow, std::int32_t offsetHigh, int origin) {
  if (!data) return -1;
  std::int64_t offset = static_cast<std::int64_t>((std::uint64_t(std::uint32_t(offsetHigh)) << 32) | offsetLow);
  std::int64_t target;
  bool overflow;
  switch (origin) {
    case 0: target = offset, overflow = false; break;
    case 1: overflow = __builtin_add_overflow(std::int64_t(position), offset, &target); break;
    // With size 100, an offset of 10 leads to 90, where FileStream would need -10.
    case 2: overflow = __builtin_sub_overflow(std::int64_t(size), offset, &target); break;
    default: return -1;
  }
  // The end itself is a valid target. A refused seek leaves the position unchanged.
  if (overflow || target < 0 || target > std::int64_t(size)) return -1;
  position = static_cast<std::uint32_t>(target);
  return static_cast<int>(target);
}

std::uint64_t MemoryStream::Tell() {
  // Writes only append, so the position is the end of the target buffer.
  if (mode == WriteMode && open) return Target().Size();
  return data ? position : 0xFFFFFFFFu;
}

}  // namespace Qor
