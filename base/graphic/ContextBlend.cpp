// The drawing view's blending entries: single-pixel copies and blends, alpha-blended
// and mask-weighted rectangle copies, the scaled masked copy, the colour-keyed blended
// copy and the blended box fill.

#include <algorithm>
#include <cstring>

#include "base/graphic/ContextDescriptor.h"
#include "base/graphic/ViewPixels.h"

namespace Qor::Graphic {

using namespace ViewPixels;

// The weight belongs to a: at or below 0 the result is b, at or above 255 it is a, and in between
// the four bytes are mixed one by one, the top byte included. The early returns also keep the cast
// of alpha to unsigned within 1 to 254.
std::uint32_t BlendARGB(std::uint32_t a, std::uint32_t b, int alpha) {
  if (a == b || alpha <= 0) return b;
  if (alpha >= 255) return a;
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    result |= Pixels::Mix((a >> shift) & 0xFF, (b >> shift) & 0xFF, static_cast<std::uint32_t>(alpha), 255) << shift;
  }
  return result;
}

namespace {

// Clamping comes before the cast, so a negative weight becomes 0 instead of a huge unsigned
// number.
std::uint32_t Clamp(int value, int top) { return static_cast<std::uint32_t>(std::clamp(value, 0, top)); }

// Boxes that don't meet give a crossed box, with right below left or bottom below top. That needs
// no test here, because ClipBlit refuses a crossed box.
Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// blend255 or blend32 of two native pixels; a 32-bit destination keeps its top byte.
template <int D>
std::uint32_t BlendNative(std::uint32_t src, std::uint32_t dst, std::uint32_t w, std::uint32_t scale) {
  return Join<D>(Mix(Split<D>(src), Split<D>(dst), w, scale), dst);
}

// Copies the stored bytes without mapping any colour, so both pointers must refer to pixels of
// depth D. A byte copy also puts no alignment demand on them.
template <int D>
void CopyPixelAt(std::uint8_t* dst, const std::uint8_t* src) {
  std::memcpy(dst, src, kBytes<D>);
}

// Source and destination are native pixels of the same depth. The weight is held to 0 to 255, so
// out-of-range input acts as fully transparent or fully opaque.
template <int D>
void BlendPixelAt(std::uint8_t* dst, const std::uint8_t* src, int alpha) {
  StoreAt<D>(dst, BlendNative<D>(LoadAt<D>(src), LoadAt<D>(dst), Clamp(alpha, 255), 255));
}

// The mask is a switch here, not a weight: a mask byte of 1 copies the pixel just as 255 does.
template <int D>
void CopyPixelMaskedAt(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask) {
  if (*mask) CopyPixelAt<D>(dst, src);
}

// Every depth (kept for 1, 4 and 8): through colours and the destination's PutPixel.
void CopyAreaAlphaGeneric(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                          int alpha, ContextDescriptor* dst) {
  ContextDescriptor& target = dst ? *dst : view;
  // MatchFormat converts the view itself when the formats differ, and it runs before the alpha
  // test, so the view can change format even when nothing is drawn. For a null dst both sides are
  // the same view and no conversion happens.
  if (!view.MatchFormat(target, false) || !view.IsValid() || !target.IsValid() || alpha <= 0) return;
  if (alpha >= 255) {
    view.CopyArea(srcX, srcY, width, height, dstX, dstY, &target);
    return;
  }
  Blit b;
  if (!ClipBlit(ClipBox(view), ClipBox(target), srcX, srcY, width, height, dstX, dstY, b)) return;
  // The flag says that both sides are one view. There the visiting order matters, since a pixel
  // written before it is read would enter the blend a second time.
  ForEachPixel(b, &view == &target, [&](int sx, int sy, int dx, int dy) {
    // PutPixel maps the blended colour back to the destination's format, so at palette depths the
    // result is the entry nearest to the blend.
    target.PutPixel(dx, dy, BlendARGB(view.GetPixelRGB(sx, sy), target.GetPixelRGB(dx, dy), alpha));
  });
}

// Depths 15 to 32: no conversion, blend255 of every visible pixel.
template <int D>
void CopyAreaAlphaAt(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                     ContextDescriptor* dst) {
  ContextDescriptor& target = dst ? *dst : view;
  Blit b;
  // The loaders are fixed to depth D, so a target of another depth is left untouched rather than
  // read with the wrong pixel size.
  if (!view.IsValid() || !target.IsValid() || target.Depth() != D ||
      !ClipBlit(ClipBox(view), ClipBox(target), srcX, srcY, width, height, dstX, dstY, b))
    return;
  const std::uint32_t w = Clamp(alpha, 255);
  ForEachPixel(b, &view == &target, [&](int sx, int sy, int dx, int dy) {
    Store<D>(target, dx, dy, BlendNative<D>(Load<D>(view, sx, sy), Load<D>(target, dx, dy), w, 255));
  });
}

// Widened to 8-bit channels, blended, narrowed again (depths 15 and 16).
template <int D>
std::uint32_t BlendWide(std::uint32_t src, std::uint32_t dst, std::uint32_t w) {
  const Channels s = Split<D>(src);
  const Channels d = Split<D>(dst);
  // Green has six bits at depth 16 and five at depth 15, so narrowing drops two or three bits: a
  // mixed green of 200 is stored as 50 or as 25.
  const int greenShift = D == 16 ? 2 : 3;
  auto widenGreen = [](std::uint32_t g) { return D == 16 ? Pixels::Expand6(g) : Pixels::Expand5(g); };
  const Channels wideS{Pixels::Expand5(s.r), widenGreen(s.g), Pixels::Expand5(s.b)};
  const Channels wideD{Pixels::Expand5(d.r), widenGreen(d.g), Pixels::Expand5(d.b)};
  const Channels m = Mix(wideS, wideD, w, 255);
  return Join<D>({m.r >> 3, m.g >> greenShift, m.b >> 3}, dst);
}

template <int D>
void CopyAreaAlphaMaskAt(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                         int alpha, const ContextDescriptor& mask, ContextDescriptor& dst) {
  Blit b;
  // The mask is read at source coordinates, so the source rectangle is first cut to the area that
  // view and mask share. Without that, a mask smaller than the view would be read past its edge.
  if (!view.IsValid() || !dst.IsValid() || !mask.Data() || mask.Depth() != 8 || dst.Depth() != D ||
      !ClipBlit(Intersect(ImageBox(view), ImageBox(mask)), ImageBox(dst), srcX, srcY, width, height, dstX, dstY, b))
    return;
  const std::uint32_t a = Clamp(alpha, 255);
  ForEachPixel(b, &view == &dst, [&](int sx, int sy, int dx, int dy) {
    // Alpha and mask multiply into one weight, rounded down: alpha 128 with mask 128 gives 16384 /
    // 255 = 64. A product below 255 gives 0, and the destination pixel is then not written at all.
    const std::uint32_t w = a * Load<8>(mask, sx, sy) / 255;
    if (w == 0) return;
    const std::uint32_t src = Load<D>(view, sx, sy);
    if constexpr (D == 4 || D == 8) {
      // At full weight the palette index is copied as it is, which avoids a colour search and
      // keeps the exact index.
      if (w == 255) return Store<D>(dst, dx, dy, src);
    }
    // Indices at depth 4 are blended through their palette colours, and PutPixel then looks for
    // the nearest entry.
    if constexpr (D == 4) {
      dst.PutPixel(dx, dy, Join<24>(Mix(Split<24>(view.GetPixelRGB(sx, sy)), Split<24>(dst.GetPixelRGB(dx, dy)), w, 255), 0));
    } else if constexpr (D == 8) {
      // Depth 8 mixes the stored bytes themselves, not their palette colours: 200 over 100 with
      // weight 51 gives 120.
      Store<D>(dst, dx, dy, Pixels::Mix(src, Load<D>(dst, dx, dy), w, 255));
    } else if constexpr (D == 15 || D == 16) {
      Store<D>(dst, dx, dy, BlendWide<D>(src, Load<D>(dst, dx, dy), w));
    } else {
      Store<D>(dst, dx, dy, BlendNative<D>(src, Load<D>(dst, dx, dy), w, 255));
    }
  });
}

// The whole view scaled into the destination rectangle in 16.16 steps.
template <int D>
void StretchAreaAlphaMaskAt(ContextDescriptor& view, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth,
                            int dstHeight, int weight, const ContextDescriptor& mask, ContextDescriptor* dst) {
  ContextDescriptor& target = dst ? *dst : view;
  if (!view.IsValid() || !target.IsValid() || target.Depth() != D || dstWidth <= 0 || dstHeight <= 0) return;
  // A step is the source distance per destination pixel times 65536. Stretching 100 pixels to 200
  // gives 32768, so destination offset 3 reads source column 98304 >> 16 = 1.
  const auto xStep = static_cast<std::int64_t>(65536.0 * srcWidth / dstWidth);
  const auto yStep = static_cast<std::int64_t>(65536.0 * srcHeight / dstHeight);
  // Only the loop limits are clipped. Source positions are still counted from dstX and dstY, so a
  // clipped edge hides part of the picture without shifting the rest. The 64-bit sums keep dstX +
  // dstWidth from overflowing.
  const std::int64_t left = std::max<std::int64_t>(dstX, target.ClipLeft());
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{dstX} + dstWidth - 1, target.ClipRight());
  const std::int64_t top = std::max<std::int64_t>(dstY, target.ClipTop());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{dstY} + dstHeight - 1, target.ClipBottom());
  const std::uint32_t strength = Clamp(weight, 32);
  for (std::int64_t y = top; y <= bottom; ++y) {
    const std::int64_t sy = ((y - dstY) * yStep) >> 16;
    // srcWidth and srcHeight may reach beyond the view; rows and columns that fall outside it are
    // skipped.
    if (sy < 0 || sy >= view.Height()) continue;
    for (std::int64_t x = left; x <= right; ++x) {
      const std::int64_t sx = ((x - dstX) * xStep) >> 16;
      if (sx < 0 || sx >= view.Width()) continue;
      // The weight runs from 0 to 32. Strength 16 with mask 128 gives 2048 / 255 = 8, a quarter;
      // at full strength a mask value of 7 or less still gives 0 and leaves the pixel alone.
      const std::uint32_t m = strength * Load<8>(mask, static_cast<int>(sx), static_cast<int>(sy)) / 255;
      if (m == 0) continue;
      const int dx = static_cast<int>(x);
      const int dy = static_cast<int>(y);
      Store<D>(target, dx, dy,
               BlendNative<D>(Load<D>(view, static_cast<int>(sx), static_cast<int>(sy)), Load<D>(target, dx, dy), m, 32));
    }
  }
}

template <int D>
void CopyAreaKeyedAlphaAt(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                          int alpha, std::uint32_t key, ContextDescriptor& dst) {
  Blit b;
  if (!view.IsValid() || !dst.IsValid() || dst.Depth() != D ||
      !ClipBlit(ImageBox(view), ImageBox(dst), srcX, srcY, width, height, dstX, dstY, b))
    return;
  // The key comes as RGB and is compared in native form. At depths 15 and 16 this makes all
  // colours that map to the same stored value transparent; at depth 32 the top byte has to match
  // too.
  const std::uint32_t mapped = view.MapColor(key);
  // At depth 32 the weight runs from 0 to 32.
  const std::uint32_t scale = D == 32 ? 32 : 255;
  // The clamp follows the scale, so at depth 32 an alpha of 32 or more is already full strength,
  // while 16 is half.
  const std::uint32_t w = Clamp(alpha, static_cast<int>(scale));
  ForEachPixel(b, &view == &dst, [&](int sx, int sy, int dx, int dy) {
    const std::uint32_t src = Load<D>(view, sx, sy);
    if (src == mapped) return;
    if ((D == 15 || D == 16) && w == 255) return Store<D>(dst, dx, dy, src);
    Store<D>(dst, dx, dy, BlendNative<D>(src, Load<D>(dst, dx, dy), w, scale));
  });
}

template <int D>
void AlphaBoxAt(ContextDescriptor& view, int x, int y, int width, int height, std::uint32_t rgb, int alpha) {
  // The box is passed as both source and target at the same position, which reduces ClipBlit to
  // cutting it to the image.
  Blit b;
  if (!view.IsValid() || !ClipBlit(ImageBox(view), ImageBox(view), x, y, width, height, x, y, b)) return;
  std::uint8_t colour[4];
  // The colour is turned into native bytes once, so that each pixel can be blended from the same
  // small buffer.
  StoreAt<D>(colour, view.MapColor(rgb));
  for (int i = 0; i < b.height; ++i)
    for (int k = 0; k < b.width; ++k) BlendPixelAt<D>(view.PixelPointer(b.dstX + k, b.dstY + i), colour, alpha);
}

}  // namespace

namespace ViewPixels {

// Expects a cleared table, as entries without a routine for this depth are not reset here. The
// generic blend goes in first and the wide depths replace it; an entry left empty turns its public
// call into a no-op.
void InstallBlending(ContextDescriptor::Operations& ops, int depth) {
  ops.copyAreaAlpha = CopyAreaAlphaGeneric;
  switch (depth) {
    // A pixel of depth 4 shares its byte with a neighbour, so the entries that work on a byte
    // pointer stay empty.
    case 4: ops.copyAreaAlphaMask = CopyAreaAlphaMaskAt<4>; break;
    case 8:
      ops.copyPixel = CopyPixelAt<8>;
      ops.copyPixelMasked = CopyPixelMaskedAt<8>;
      ops.copyAreaAlphaMask = CopyAreaAlphaMaskAt<8>;
      break;
#define QOR_WIDE_DEPTH(D)                               \
  ops.copyPixel = CopyPixelAt<D>;                       \
  ops.blendPixel = BlendPixelAt<D>;                     \
  ops.copyPixelMasked = CopyPixelMaskedAt<D>;           \
  ops.copyAreaAlpha = CopyAreaAlphaAt<D>;               \
  ops.copyAreaAlphaMask = CopyAreaAlphaMaskAt<D>;       \
  ops.copyAreaKeyedAlpha = CopyAreaKeyedAlphaAt<D>;
    case 15:
      QOR_WIDE_DEPTH(15)
      ops.stretchAreaAlphaMask = StretchAreaAlphaMaskAt<15>;
      ops.alphaBox = AlphaBoxAt<15>;
      break;
    case 16:
      // This depth gets no scaled masked copy, so StretchAreaAlphaMask draws nothing on it.
      QOR_WIDE_DEPTH(16)
      ops.alphaBox = AlphaBoxAt<16>;
      break;
    case 24:
      QOR_WIDE_DEPTH(24)
      ops.stretchAreaAlphaMask = StretchAreaAlphaMaskAt<24>;
      break;
    case 32:
      QOR_WIDE_DEPTH(32)
      ops.stretchAreaAlphaMask = StretchAreaAlphaMaskAt<32>;
      break;
#undef QOR_WIDE_DEPTH
    default: break;
  }
}

}  // namespace ViewPixels

// ---- The public calls: each runs the entry of the view's depth, where there is one.

void ContextDescriptor::CopyAreaAlpha(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                                      ContextDescriptor* dst) {
  if (ops_.copyAreaAlpha) ops_.copyAreaAlpha(*this, srcX, srcY, width, height, dstX, dstY, alpha, dst);
}

void ContextDescriptor::CopyAreaAlphaMask(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                                          const ContextDescriptor& mask, ContextDescriptor& dst) {
  if (ops_.copyAreaAlphaMask) ops_.copyAreaAlphaMask(*this, srcX, srcY, width, height, dstX, dstY, alpha, mask, dst);
}

// The two unnamed parameters are the source position, which is ignored: scaling starts at the
// view's top left corner.
void ContextDescriptor::StretchAreaAlphaMask(int, int, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth,
                                             int dstHeight, int weight, const ContextDescriptor& mask,
                                             ContextDescriptor* dst) {
  if (!ops_.stretchAreaAlphaMask || dstWidth <= 0 || dstHeight <= 0) return;
  // The inner loop checks source positions against the view only and reads the mask at the same
  // place, so the mask must have exactly the view's size.
  if (!mask.Data() || mask.Depth() != 8 || mask.Width() != Width() || mask.Height() != Height()) return;
  // The entry is tested again because a conversion refills the table: a view turned into depth 16
  // no longer has one.
  if (!MatchFormat(dst ? *dst : *this, false) || !ops_.stretchAreaAlphaMask) return;
  ops_.stretchAreaAlphaMask(*this, srcWidth, srcHeight, dstX, dstY, dstWidth, dstHeight, weight, mask, dst);
}

void ContextDescriptor::CopyAreaKeyedAlpha(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                                           std::uint32_t key, ContextDescriptor& dst) {
  // No conversion is tried here; a destination of another depth is refused by the entry itself.
  if (ops_.copyAreaKeyedAlpha) ops_.copyAreaKeyedAlpha(*this, srcX, srcY, width, height, dstX, dstY, alpha, key, dst);
}

void ContextDescriptor::AlphaBox(int x, int y, int width, int height, std::uint32_t rgb, int alpha) {
  if (ops_.alphaBox) ops_.alphaBox(*this, x, y, width, height, rgb, alpha);
}

}  // namespace Qor::Graphic
