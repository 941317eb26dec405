#pragma once
// Per-pixel arithmetic shared by the format conversions and the drawing views.

#include <cstdint>

#include "base/io/LittleEndian.h"

namespace Qor::Graphic::Pixels {

// Pixels of 16, 24 and 32 bits lie in the rows least significant byte first.
using LittleEndian::Load16;
using LittleEndian::Load24;
using LittleEndian::Load32;
using LittleEndian::Store16;
using LittleEndian::Store24;
using LittleEndian::Store32;

// Packed indexed pixels (1, 2 or 4 bits), the left pixel in the most significant bits.
inline std::uint32_t LoadPacked(const std::uint8_t* row, std::int64_t x, int bits) {
  const std::int64_t bit = x * bits;
  const int shift = 8 - bits - static_cast<int>(bit & 7);
  return (row[bit >> 3] >> shift) & ((1u << bits) - 1);
}
inline void StorePacked(std::uint8_t* row, std::int64_t x, int bits, std::uint32_t value) {
  const std::int64_t bit = x * bits;
  const int shift = 8 - bits - static_cast<int>(bit & 7);
  const std::uint32_t mask = ((1u << bits) - 1) << shift;
  std::uint8_t& b = row[bit >> 3];
  b = static_cast<std::uint8_t>((b & ~mask) | ((value << shift) & mask));
}

inline std::uint32_t Red8(std::uint32_t rgb) { return (rgb >> 16) & 0xFF; }
inline std::uint32_t Green8(std::uint32_t rgb) { return (rgb >> 8) & 0xFF; }
inline std::uint32_t Blue8(std::uint32_t rgb) { return rgb & 0xFF; }
inline std::uint32_t RGB(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; }

// 0xRRGGBB to 555 and 565.
inline std::uint32_t To555(std::uint32_t rgb) {
  return ((Red8(rgb) >> 3) << 10) + ((Green8(rgb) >> 3) << 5) + (Blue8(rgb) >> 3);
}
inline std::uint32_t To565(std::uint32_t rgb) {
  return ((Red8(rgb) >> 3) << 11) + ((Green8(rgb) >> 2) << 5) + (Blue8(rgb) >> 3);
}

// c x 255 / 31 and c x 255 / 63, truncated.
inline std::uint32_t Expand5(std::uint32_t c) { return c * 255 / 31; }
inline std::uint32_t Expand6(std::uint32_t c) { return c * 255 / 63; }
// The 6-bit green made from a 5-bit one: (g x 63 + 15) / 31.
inline std::uint32_t Widen5To6(std::uint32_t g) { return (g * 63 + 15) / 31; }

// 5-bit fields of a 555 pixel and of a 565 pixel.
inline std::uint32_t R5of555(std::uint32_t v) { return (v >> 10) & 0x1F; }
inline std::uint32_t G5of555(std::uint32_t v) { return (v >> 5) & 0x1F; }
inline std::uint32_t B5of(std::uint32_t v) { return v & 0x1F; }
inline std::uint32_t R5of565(std::uint32_t v) { return (v >> 11) & 0x1F; }
inline std::uint32_t G6of565(std::uint32_t v) { return (v >> 5) & 0x3F; }

// The colour of a 555 pixel and of a 565 pixel as 0xRRGGBB.
inline std::uint32_t RGBof555(std::uint32_t v) {
  return RGB(Expand5(R5of555(v)), Expand5(G5of555(v)), Expand5(B5of(v)));
}
inline std::uint32_t RGBof565(std::uint32_t v) {
  return RGB(Expand5(R5of565(v)), Expand6(G6of565(v)), Expand5(B5of(v)));
}

// (w x a + (scale - w) x b) / scale.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w, std::uint32_t scale) {
  return (w * a + (scale - w) * b) / scale;
}

}  // namespace Qor::Graphic::Pixels
