// Decodes arbitrary bytes with the PNG codec.
#include "base/graphic/codecs/FormatPNG.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatPNG>(data, size);
}
