// Decodes arbitrary bytes with the BMP codec.
#include "base/graphic/codecs/FormatBMP.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatBMP>(data, size);
}
