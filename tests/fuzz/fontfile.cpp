// The renderer's font file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "base/io/MemoryStream.h"
#include "renderer_d3d9/fonts/FontFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Qor::MemoryStream stream;
  stream.OpenMemory(data, static_cast<std::uint32_t>(size), 1);
  Vellor::FontFile file;
  Vellor::ReadFontFile(stream, file, "fuzz");
  return 0;
}
