// Decodes arbitrary bytes with the DDS codec.
#include "base/graphic/codecs/FormatDDS.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatDDS>(data, size);
}
