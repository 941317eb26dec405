#pragma once
// A stream over a block of memory (modes 1 and 5, read) or appending to a byte buffer
// (mode 2, write).

#include <cstdint>

#include "base/io/ByteBuffer.h"
#include "base/io/IOStream.h"

namespace Qor {

class MemoryStream : public IIOStream {
 public:
  MemoryStream() = default;
  ~MemoryStream() override = default;

  void Close() override;
  bool Flush() override { return true; }
  bool IsOpen() override;
  std::uint64_t GetSize() override { return size; }
  std::uint32_t ReadBlock(void* dst, std::uint32_t n) override;
  // Outside write mode nothing is written and the result is 0.
  std::uint32_t WriteBlock(const void* src, std::uint32_t n) override;
  // Origin 2 counts the offset back from the end.
  int Seek(std::uint32_t offsetLow, std::int32_t offsetHigh, int origin) override;
  std::uint64_t Tell() override;

  // Mode 1: read the buffer's bytes (not copied); mode 2: append writes to it.
  virtual bool OpenBuffer(ByteBuffer& buffer, int mode);
  // Mode 1 or 5: read the buffer's bytes (not copied).
  virtual bool OpenReadOnly(const ByteBuffer& buffer, int mode);
  // Mode 1: read size bytes at data (not copied); mode 2: write into the own buffer.
  virtual bool OpenMemory(const void* data, std::uint32_t size, int mode);

  // The bytes written in mode 2 when no buffer is attached.
  const ByteBuffer& OwnBuffer() const { return ownBuffer; }

 private:
  bool OpenForReading(const void* bytes, std::uint32_t count, int readMode);
  ByteBuffer& Target() { return attached ? *attached : ownBuffer; }

  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t position = 0;
  ByteBuffer ownBuffer;
  ByteBuffer* attached = nullptr;
};

}  // namespace Qor
