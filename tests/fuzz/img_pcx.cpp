// Decodes arbitrary bytes with the PCX codec.
#include "base/graphic/codecs/FormatPCX.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatPCX>(data, size);
}
