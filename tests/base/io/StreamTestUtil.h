#pragma once
// Helpers shared by the stream and database tests: byte vectors written through a
// memory stream, and a memory stream that reads a byte vector.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"

namespace StreamTest {

using Bytes = std::vector<std::uint8_t>;

// The bytes that write produces on a fresh memory stream.
inline Bytes Written(const std::function<void(Qor::IIOStream&)>& write) {
  Qor::MemoryStream stream;
  stream.OpenMemory(nullptr, 0, 2);
  write(stream);
  const Qor::ByteBuffer& out = stream.OwnBuffer();
  return Bytes(out.Data(), out.Data() + out.Size());
}

inline Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A memory stream reading bytes (which must outlive it).
struct Reader {
  explicit Reader(const Bytes& bytes) { stream.OpenMemory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 1); }
  Qor::MemoryStream stream;
};

}  // namespace StreamTest
