// Decodes arbitrary bytes with the Icon codec.
#include "base/graphic/codecs/FormatIcon.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatIcon>(data, size);
}
