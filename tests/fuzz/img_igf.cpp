// Decodes arbitrary bytes with the IGF codec.
#include "base/graphic/codecs/FormatIGF.h"
#include "tests/fuzz/ImageFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return ImageFuzz::Decode<Qor::Graphic::CFormatIGF>(data, size);
}
