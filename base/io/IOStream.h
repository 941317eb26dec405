#pragma once
// The byte-stream interface behind every file format of the system. Multi-byte values
// are little-endian, floats IEEE single precision, strings a u32 length and the bytes.
// The operations keep this order: streams cross module borders.

#include <cstdint>
#include <string>

namespace Qor {

class IIOStream {
 public:
  IIOStream() = default;
  IIOStream(const IIOStream&) = delete;
  IIOStream& operator=(const IIOStream&) = delete;

  // Kept for the layout of the interface; does nothing.
  virtual void Reserved() {}
  virtual ~IIOStream() = default;
  virtual bool Open(const char* path, int mode);
  virtual void Close();
  virtual bool IsEof();
  virtual bool Flush();
  virtual bool IsOpen();
  virtual std::uint64_t GetSize();
  // Typed reads: 0 when fewer bytes arrive (IsEof then tells it).
  virtual std::uint8_t ReadU8();
  virtual std::uint16_t ReadU16();
  virtual std::uint32_t ReadU32();
  virtual std::uint64_t ReadU64();
  virtual std::int32_t ReadI32();
  virtual std::uint32_t GetLastError();
  virtual std::int32_t ReadLong();
  virtual float ReadF32();
  // Bytes read; fewer than n sets the end-or-error flag.
  virtual std::uint32_t ReadBlock(void* dst, std::uint32_t n) = 0;
  // A line up to LF: CR units are dropped wherever they stand.
  virtual bool ReadLine(std::u16string& line);
  // A line up to LF: a CR directly before the LF or at the stream's end is dropped.
  virtual bool ReadLine(std::string& line);
  // A line up to LF into buffer (size bytes with the terminating zero); every CR is dropped.
  virtual bool ReadLine(char* buffer, std::uint32_t size);
  virtual std::uint32_t ReadString(std::string& text);
  virtual std::string ReadString();
  // Bytes up to a zero byte; returns the count stored + 1.
  virtual std::uint32_t ReadCString(char* buffer, std::uint32_t size);
  virtual std::uint32_t ReadWString(std::u16string& text);
  virtual std::u16string ReadWString();
  // Typed writes: the bytes written.
  virtual std::uint32_t WriteU8(std::uint8_t value);
  virtual std::uint32_t WriteU16(std::uint16_t value);
  virtual std::uint32_t WriteU32(std::uint32_t value);
  virtual std::uint32_t WriteU64(std::uint64_t value);
  virtual std::uint32_t WriteI32(std::int32_t value);
  virtual std::uint32_t WriteLong(std::int32_t value);
  virtual std::uint32_t WriteF32(float value);
  virtual std::uint32_t WriteBlock(const void* src, std::uint32_t n);
  // The text, then CR LF.
  virtual std::uint32_t WriteLine(const std::string& text);
  virtual std::uint32_t WriteLine(const char* text);
  virtual std::uint32_t WriteString(const std::string& text);
  // The text's bytes and a zero byte.
  virtual std::uint32_t WriteCString(const char* text);
  virtual std::uint32_t WriteWString(const std::u16string& text);
  // origin 0 start, 1 current position, 2 end; the offset is signed 64-bit in two halves.
  virtual int Seek(std::uint32_t offsetLow, std::int32_t offsetHigh, int origin);
  virtual std::uint64_t Tell();

  // Seek with the offset in one piece.
  int SeekTo(std::int64_t offset, int origin);
  // Bytes between the position and the end (0 when the stream cannot tell).
  std::uint64_t BytesLeft();
  int GetMode() const { return mode; }

 protected:
  bool open = false;
  bool endOrError = false;
  std::int32_t mode = 0;
};

}  // namespace Qor
