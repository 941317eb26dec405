#pragma once
// Row converters between pixel formats: one function per source and target pair.

#include <cstdint>

#include "base/graphic/ImageData.h"

namespace Qor::Graphic {

struct ConvertParams {
  bool keyed = false;
  std::uint32_t key = 0;  // 0xRRGGBB
  std::uint32_t key555 = 0;
  std::uint32_t key565 = 0;
  int keyIndex = -1;  // first palette index whose colour is the key, -1 for none
  std::uint32_t palette[256] = {};  // 0xRRGGBB of each index of an indexed source

  ConvertParams(bool useKey, std::uint32_t colorKey);
  // Takes the colours of an indexed source's palette and finds the key index.
  void SetPalette(const Palette& source);
};

// Converts `count` pixels of a source row, starting at pixel srcX, into `dst`.
using RowConverter = void (*)(const std::uint8_t* srcRow, std::int64_t srcX, std::uint8_t* dst, int count,
                              const ConvertParams& params);

// The converter for the pair, or null when there is none. Pairs of the same format
// are listed only for keyed conversions. `vector` false picks the per-pixel converter
// even where a 128-bit one exists (both give the same pixels).
RowConverter FindRowConverter(ImageFormat source, ImageFormat target, bool keyed, bool vector = true);

}  // namespace Qor::Graphic
