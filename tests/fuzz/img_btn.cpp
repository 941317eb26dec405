// Decodes arbitrary bytes with the BTN codec.
#include "base/graphic/codecs/FormatBTN.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatBTN>(data, size);
}
