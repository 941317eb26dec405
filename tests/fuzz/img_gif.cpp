// Decodes arbitrary bytes with the GIF codec.
#include "base/graphic/codecs/FormatGIF.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatGIF>(data, size);
}
