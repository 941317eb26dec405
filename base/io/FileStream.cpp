/*
 * Reads and writes a file through a shared impl that holds the handle, a small read cache and the
 * positions. Filling the cache moves the file's own position (filePos) ahead of the one the caller
 * sees (logicalPos), and the gap is the cached bytes not yet delivered. Small reads go through the
 * cache and large ones around it. Writes and seeks must drop the cache and set the file position
 * anew, or they would act at the wrong place.
 */
#include "base/io/FileStream.h"

#include <cstring>

namespace Qor::IO {

FileStream::FileStreamImpl::~FileStreamImpl() { CloseFile(); }

void FileStream::FileStreamImpl::CloseFile() {
  // The destructor comes here after an explicit Close as well, so OS::CloseFile can be handed
  // InvalidFile.
  OS::CloseFile(handle);
  handle = OS::InvalidFile;
  cache.Clear();
  cachePos = filePos = logicalPos = 0;
}

void FileStream::FileStreamImpl::DropCache() {
  cache.Resize(0);
  cachePos = 0;
}

// Starting with a closed impl lets the other methods use impl without a null test.
FileStream::FileStream() { ReplaceImpl(new FileStreamImpl()); }

FileStream::FileStream(const char* path, int openMode) : FileStream() { Open(path, openMode); }

FileStream::~FileStream() { impl->Release(); }

void FileStream::ReplaceImpl(FileStreamImpl* next) {
  // The new reference is taken before the old one is released, so passing the current impl would
  // not destroy it.
  next->AddRef();
  if (impl) impl->Release();
  impl = next;
}

bool FileStream::Open(const char* path, int openMode) { return path != nullptr && Open(std::string(path), openMode); }

bool FileStream::Open(const std::string& path, int openMode) {
  // An open stream has to be closed first. The range test relies on OpenRead being the lowest mode
  // and OpenReadShared the highest.
  if (IsOpen() || openMode < OS::OpenRead || openMode > OS::OpenReadShared) return false;
  OS::FileHandle file = OS::OpenFile(path, static_cast<OS::OpenMode>(openMode));
  if (file == OS::InvalidFile) return false;
  ReplaceImpl(new FileStreamImpl(file));
  open = true;
  mode = openMode;
  // Sets logicalPos to the file's size, so Tell is right before the first write.
  if (openMode == OS::OpenAppend) SeekTo(0, 2);
  return true;
}

void FileStream::Close() {
  impl->CloseFile();
  mode = 0;
  open = false;
}

bool FileStream::IsOpen() { return impl->handle != OS::InvalidFile; }

bool FileStream::Flush() { return IsOpen() && OS::FlushFile(impl->handle); }

std::uint64_t FileStream::GetSize() {
  std::int64_t bytes = IsOpen() ? OS::FileSize(impl->handle) : -1;
  return bytes < 0 ? 0xFFFFFFFFu : static_cast<std::uint64_t>(bytes);
}

// All ones is above the 0xFFFFFFFF that GetSize gives for a closed file, so BytesLeft yields 0.
std::uint64_t FileStream::Tell() { return IsOpen() ? impl->logicalPos : ~std::uint64_t(0); }

OS::FileHandle FileStream::GetHandle() { return impl->handle; }

std::uint32_t FileStream::DeliverFromCache(std::uint8_t* dst, std::uint32_t n) {
  // n can be 0 while the cache has no block yet, and memcpy must not get a null pointer.
  if (n > 0) std::memcpy(dst, impl->cache.Data() + impl->cachePos, n);
  impl->cachePos += n;
  impl->logicalPos += n;
  return n;
}

// Reads straight into dst; the bytes got, with the error kept when the call fails.
std::uint32_t FileStream::ReadUncached(std::uint8_t* dst, std::uint32_t n) {
  std::int64_t got = OS::ReadFile(impl->handle, dst, n);
  if (got < 0) {
    lastError = static_cast<std::uint32_t>(OS::LastError());
    got = 0;
  }
  impl->filePos += static_cast<std::uint64_t>(got);
  return static_cast<std::uint32_t>(got);
}

std::uint32_t FileStream::ReadBlock(void* dst, std::uint32_t n) {
  if (!IsOpen() || mode == OS::OpenWrite || mode == OS::OpenAppend) {
    endOrError = true;
    return 0;
  }
  endOrError = false;
  auto* out = static_cast<std::uint8_t*>(dst);
  ByteBuffer& cache = impl->cache;
  std::uint64_t avail = cache.Size() - impl->cachePos;
  // A request for 0 bytes on a readable stream ends here too, with endOrError false.
  if (avail >= n) return DeliverFromCache(out, n);

  std::uint32_t copied = 0;
  if (avail > 0) {
    copied = DeliverFromCache(out, static_cast<std::uint32_t>(avail));
    impl->DropCache();
  }
  std::uint32_t rest = n - copied;
  // With 10 bytes cached and cacheSize 256, a request for 300 delivers the 10 and reads 290
  // directly. A request for 100 delivers the 10, fills the cache with up to 256 and takes 90 from
  // it, leaving 166 for later.
  if (rest > static_cast<std::uint32_t>(cacheSize)) {
    std::uint32_t got = ReadUncached(out + copied, rest);
    impl->logicalPos += got;
    endOrError = got < rest;
    return copied + got;
  }

  cache.Reserve(static_cast<std::uint32_t>(cacheSize));
  cache.Resize(static_cast<std::uint32_t>(cacheSize));
  impl->cachePos = 0;
  std::uint32_t got = ReadUncached(cache.Data(), static_cast<std::uint32_t>(cacheSize));
  // Cuts the size to what arrived, so leftover bytes of the block are not delivered as file data.
  cache.Resize(got);
  endOrError = got < rest;
  if (got < rest) {
    copied += DeliverFromCache(out + copied, got);
    impl->DropCache();
    return copied;
  }
  return copied + DeliverFromCache(out + copied, rest);
}

std::uint32_t FileStream::WriteBlock(const void* src, std::uint32_t n) {
  if (!IsOpen() || mode == OS::OpenRead) return 0;
  // After a 4-byte read from a long file the file stands at 256 but the caller at 4. Going back
  // puts the write at 4, and dropping the cache keeps later reads from returning the overwritten
  // bytes.
  if (impl->cache.Size() > 0) {
    impl->DropCache();
    impl->filePos = impl->logicalPos;
    OS::SeekFile(impl->handle, static_cast<std::int64_t>(impl->logicalPos), 0);
  }
  std::int64_t written = OS::WriteFile(impl->handle, src, n);
  lastError = written < 0 ? static_cast<std::uint32_t>(OS::LastError()) : 0;
  if (written < 0) return 0;
  impl->filePos += static_cast<std::uint64_t>(written);
  impl->logicalPos += static_cast<std::uint64_t>(written);
  return static_cast<std::uint32_t>(written);
}

int FileStream::Seek(std::uint32_t offsetLow, std::int32_t offsetHigh, int origin) {
  if (!IsOpen()) return -1;
  // The low half 0xFFFFFFFC with the high half -1 joins to -4.
  std::int64_t offset = static_cast<std::int64_t>((std::uint64_t(std::uint32_t(offsetHigh)) << 32) | offsetLow);
  std::int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1:
      // A move by 0 is a query: it returns the low 32 bits of the position and keeps the cache,
      // whereas a real move returns 1.
      if (offset == 0) return static_cast<int>(static_cast<std::uint32_t>(impl->logicalPos));
      base = static_cast<std::int64_t>(impl->logicalPos);
      break;
    case 2: base = static_cast<std::int64_t>(GetSize()); break;
    default: return 0;
  }
  std::int64_t target;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return 0;
  // With the file at 256 and the caller at 4, a move by 10 must reach 14, not 266.
  if (origin == 1) {
    // From the start: bytes cached but not yet delivered count as unread.
    origin = 0;
    offset = target;
  }
  impl->DropCache();
  if (OS::SeekFile(impl->handle, offset, origin) < 0) return 0;
  // With the cache empty, both positions agree again.
  impl->logicalPos = impl->filePos = static_cast<std::uint64_t>(target);
  return 1;
}

}  // namespace Qor::IO
