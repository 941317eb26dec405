// Decodes arbitrary bytes with the TGA codec.
#include "base/graphic/codecs/FormatTGA.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatTGA>(data, size);
}
