// Decodes arbitrary bytes with the JPG codec.
#include "base/graphic/codecs/FormatJPG.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatJPG>(data, size);
}
