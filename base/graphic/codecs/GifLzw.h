#pragma once
// The variable-length LZW coding of GIF image data (codes of at most 12 bits, packed
// least significant bit first into sub-blocks of at most 255 bytes).

#include <cstdint>
#include <functional>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"

namespace Qor::Graphic {

enum class LzwResult { Done, Truncated, Corrupt };

// Decodes one image's data (from the minimum code size on), handing each pixel to
// `put`, until the end code, the last sub-block, or `pixels` pixels. The data's
// remaining sub-blocks are skipped.
LzwResult DecodeGifLzw(ByteReader& in, std::int64_t pixels, const std::function<void(std::uint8_t)>& put);

// Encodes `count` pixels, taken through `get`, with the minimum code size 8, followed
// by the zero-length sub-block that ends the data.
void EncodeGifLzw(ByteWriter& out, std::int64_t count, const std::function<std::uint8_t(std::int64_t)>& get);

}  // namespace Qor::Graphic
