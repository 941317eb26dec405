#pragma once
// Helpers shared by the drawing view's primitives and its blending entries: native
// pixel access per depth, channel splitting and the clipping of rectangle copies.

#include <cstdint>

#include "base/graphic/ContextDescriptor.h"
#include "base/graphic/PixelRules.h"

namespace Qor::Graphic::ViewPixels {

// Bytes per pixel of a depth of 8 bits or more.
template <int D>
constexpr int kBytes = D == 15 ? 2 : D / 8;

template <int D>
std::uint32_t LoadAt(const std::uint8_t* p) {
  if constexpr (D == 8) return p[0];
  if constexpr (D == 15 || D == 16) return Pixels::Load16(p);
  if constexpr (D == 24) return Pixels::Load24(p);
  if constexpr (D == 32) return Pixels::Load32(p);
}

template <int D>
void StoreAt(std::uint8_t* p, std::uint32_t v) {
  if constexpr (D == 8) p[0] = static_cast<std::uint8_t>(v);
  if constexpr (D == 15 || D == 16) Pixels::Store16(p, v);
  if constexpr (D == 24) Pixels::Store24(p, v);
  if constexpr (D == 32) Pixels::Store32(p, v);
}

// Native value of pixel (x, y), which the caller keeps inside the image.
template <int D>
std::uint32_t Load(const ImageData& view, int x, int y) {
  if constexpr (D < 8) return Pixels::LoadPacked(view.RowPointer(y), x, D);
  else return LoadAt<D>(view.RowPointer(y) + std::intptr_t{x} * kBytes<D>);
}

template <int D>
void Store(const ImageData& view, int x, int y, std::uint32_t v) {
  if constexpr (D == 1) Pixels::StorePacked(view.RowPointer(y), x, 1, v != 0);
  else if constexpr (D == 4) Pixels::StorePacked(view.RowPointer(y), x, 4, v & 0xF);
  else StoreAt<D>(view.RowPointer(y) + std::intptr_t{x} * kBytes<D>, v);
}

// Colour channels of a native pixel at depths 15, 16, 24 and 32 (red, green, blue in
// their own widths) and back; a 32-bit pixel keeps its top byte.
struct Channels {
  std::uint32_t r, g, b;
};

template <int D>
Channels Split(std::uint32_t v) {
  if constexpr (D == 15) return {(v >> 10) & 0x1F, (v >> 5) & 0x1F, v & 0x1F};
  if constexpr (D == 16) return {(v >> 11) & 0x1F, (v >> 5) & 0x3F, v & 0x1F};
  if constexpr (D == 24 || D == 32) return {(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF};
}

template <int D>
std::uint32_t Join(Channels c, std::uint32_t old) {
  if constexpr (D == 15) return (c.r << 10) | (c.g << 5) | c.b;
  if constexpr (D == 16) return (c.r << 11) | (c.g << 5) | c.b;
  if constexpr (D == 24) return (c.r << 16) | (c.g << 8) | c.b;
  if constexpr (D == 32) return (old & 0xFF000000) | (c.r << 16) | (c.g << 8) | c.b;
}

inline Channels Mix(Channels a, Channels b, std::uint32_t w, std::uint32_t scale) {
  return {Pixels::Mix(a.r, b.r, w, scale), Pixels::Mix(a.g, b.g, w, scale), Pixels::Mix(a.b, b.b, w, scale)};
}

// Inclusive rectangle.
struct Box {
  std::int64_t left, top, right, bottom;
};
inline Box ClipBox(const ContextDescriptor& view) {
  return {view.ClipLeft(), view.ClipTop(), view.ClipRight(), view.ClipBottom()};
}
inline Box ImageBox(const ImageData& image) { return {0, 0, image.Width() - std::int64_t{1}, image.Height() - std::int64_t{1}}; }

// A rectangle copy after clipping: width x height pixels from (srcX, srcY) to (dstX, dstY).
struct Blit {
  int srcX, srcY, dstX, dstY, width, height;
};

// Clips a copy against the source box and then the destination box; false when
// nothing is left. Works for any integers.
bool ClipBlit(const Box& source, const Box& target, std::int64_t srcX, std::int64_t srcY, std::int64_t width,
              std::int64_t height, std::int64_t dstX, std::int64_t dstY, Blit& out);

// Visits the rows (and columns) of a blit in an order that is safe when source and
// destination are the same view and overlap.
template <typename Visit>
void ForEachPixel(const Blit& b, bool sameView, Visit visit) {
  const bool upward = sameView && b.dstY > b.srcY;
  const bool leftward = sameView && b.dstY == b.srcY && b.dstX > b.srcX;
  for (int n = 0; n < b.height; ++n) {
    const int i = upward ? b.height - 1 - n : n;
    for (int m = 0; m < b.width; ++m) {
      const int k = leftward ? b.width - 1 - m : m;
      visit(b.srcX + k, b.srcY + i, b.dstX + k, b.dstY + i);
    }
  }
}

// Installs the blending entries of a depth (the rest of the table is set by the view).
void InstallBlending(ContextDescriptor::Operations& ops, int depth);

}  // namespace Qor::Graphic::ViewPixels
