// Reads arbitrary bytes as a sequence of chunks and reads each payload with the typed,
// string and line reads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/io/ByteBuffer.h"
#include "base/io/MemoryStream.h"

namespace {

void ReadPayload(Qor::IIOStream& payload) {
  std::string text;
  std::u16string wide;
  char buffer[16];
  switch (payload.ReadU8() % 5) {
    case 0: payload.ReadString(text); break;
    case 1: payload.ReadWString(wide); break;
    case 2: payload.ReadLine(text); break;
    case 3: payload.ReadLine(buffer, sizeof buffer); break;
    default: payload.ReadCString(buffer, sizeof buffer); break;
  }
  while (!payload.IsEof()) payload.ReadU32();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  Qor::MemoryStream in;
  in.OpenMemory(data, static_cast<std::uint32_t>(size), 1);
  Qor::ByteBuffer chunk;
  while (chunk.ReadChunk(&in)) {
    if (chunk.Size() > size) __builtin_trap();
    auto payload = chunk.ToMemoryStream();
    ReadPayload(*payload);
  }
  return 0;
}
