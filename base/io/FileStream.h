#pragma once
// A stream over a file with a small read cache. Paths are UTF-8. The open modes are
// OS::OpenMode's (an int here, as the stream interface has it); an append stream starts
// at the end.

#include <cstdint>
#include <string>

#include "base/io/ByteBuffer.h"
#include "base/io/IOStream.h"
#include "base/memory/RefCountObject.h"
#include "base/os/OS.h"

namespace Qor::IO {

class FileStream : public IIOStream {
 public:
  // The open file, shared by counted references.
  class FileStreamImpl : public CRefCountObject {
   public:
    FileStreamImpl() = default;
    explicit FileStreamImpl(OS::FileHandle file) : handle(file) {}
    ~FileStreamImpl() override;
    void CloseFile();
    void DropCache();

    OS::FileHandle handle = OS::InvalidFile;
    ByteBuffer cache;
    std::uint64_t cachePos = 0;
    std::uint64_t filePos = 0;
    // What the user sees: filePos less the cached bytes not yet delivered.
    std::uint64_t logicalPos = 0;
  };

  FileStream();
  FileStream(const char* path, int mode);
  ~FileStream() override;

  bool Open(const char* path, int mode) override;
  void Close() override;
  bool Flush() override;
  bool IsOpen() override;
  std::uint64_t GetSize() override;
  std::uint32_t GetLastError() override { return lastError; }
  std::uint32_t ReadBlock(void* dst, std::uint32_t n) override;
  std::uint32_t WriteBlock(const void* src, std::uint32_t n) override;
  // Origin 2 adds the offset to the file's size.
  int Seek(std::uint32_t offsetLow, std::int32_t offsetHigh, int origin) override;
  std::uint64_t Tell() override;

  virtual bool Open(const std::string& path, int mode);
  virtual OS::FileHandle GetHandle();

 private:
  void ReplaceImpl(FileStreamImpl* next);
  std::uint32_t ReadUncached(std::uint8_t* dst, std::uint32_t n);
  std::uint32_t DeliverFromCache(std::uint8_t* dst, std::uint32_t n);

  std::int32_t cacheSize = 256;
  std::uint32_t lastError = 0;
  FileStreamImpl* impl = nullptr;
};

}  // namespace Qor::IO
