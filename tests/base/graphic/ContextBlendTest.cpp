/*
 * Checks how ContextDescriptor mixes colours, first for single pixels through its entry table,
 * then for areas with a constant alpha, a mask, a key colour, stretching or a filled box. The
 * tests build small views with Filled, run an operation and compare native pixel values exactly,
 * so the rounding is part of what they fix. Alpha scales differ between operations: 255 is full
 * strength for the plain and masked copies, while the stretch and the 32-bit keyed copy reach it
 * at 32. The last test has no expectations of its own and relies on a crash or a sanitizer report
 * to fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/graphic/ContextDescriptor.h"

namespace {

using Qor::Graphic::BlendARGB;
using Qor::Graphic::ContextDescriptor;
using Qor::Graphic::ImageFormat;
using F = ImageFormat;

ContextDescriptor Filled(int w, int h, ImageFormat format, std::uint32_t native) {
  ContextDescriptor view;
  view.CreateData(w, h, format);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) view.PutDirectPixel(x, y, native);
  // The value is stored without colour conversion, so for indexed formats it is a palette index.
  return view;
}

// Lists native values row by row from the top, so at 32 bits the top byte takes part in
// comparisons too.
std::vector<std::uint32_t> Pixels(const ContextDescriptor& view) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) out.push_back(view.GetDirectPixel(x, y));
  return out;
}

TEST(BlendARGB, Values) {
  // The weights alpha and 255 - alpha add up to 255, so blending a value with itself must not lose
  // anything to rounding.
  EXPECT_EQ(BlendARGB(0x12345678, 0x12345678, 77), 0x12345678u);
  // All four bytes are blended, the top one included: 255 x 128 / 255 = 128.
  EXPECT_EQ(BlendARGB(0xFFFFFFFF, 0, 128), 0x80808080u);
  EXPECT_EQ(BlendARGB(0xFFFFFFFF, 0x01020304, 0), 0x01020304u);
  EXPECT_EQ(BlendARGB(0xFFFFFFFF, 0x01020304, 255), 0xFFFFFFFFu);
}

TEST(ContextBlend, PixelEntries) {
  struct Case {
    ImageFormat format;
    std::uint32_t src, dst;
    int alpha;
    std::uint32_t blended;
  };
  // At alpha 51 red gives 255 x 51 / 255 = 0x33 and blue 255 x 204 / 255 = 0xCC. The second case
  // shows that bit 15 ends up clear even at full alpha.
  const Case cases[] = {
      {F::X1R5G5B5, 0x7FFF, 0x0000, 128, 0x3DEF},      // 31 x 128 / 255 = 15 per channel, bit 15 clear
      {F::X1R5G5B5, 0xFFFF, 0x8000, 255, 0x7FFF},
      {F::R5G6B5, 0xFFFF, 0x0000, 128, 0x7BEF},        // 15, 31, 15
      {F::R8G8B8, 0xFF0000, 0x0000FF, 51, 0x3300CC},
      {F::X8R8G8B8, 0x11FFFFFF, 0xAA000000, 255, 0xAAFFFFFF},  // the top byte stays
  };
  for (const Case& c : cases) {
    ContextDescriptor view = Filled(2, 1, c.format, c.dst);
    // Pixel 0 is the destination and pixel 1 the source, both in one view so that they share a
    // format.
    view.PutDirectPixel(1, 0, c.src);
    view.Entries().blendPixel(view.PixelPointer(0, 0), view.PixelPointer(1, 0), c.alpha);
    EXPECT_EQ(view.GetDirectPixel(0, 0), c.blended) << static_cast<int>(c.format);
    const std::uint8_t zero = 0, one = 1;
    // The blend above has changed pixel 0, so it is reset before the masked copies.
    view.PutDirectPixel(0, 0, c.dst);
    view.Entries().copyPixelMasked(view.PixelPointer(0, 0), view.PixelPointer(1, 0), &zero);
    EXPECT_EQ(view.GetDirectPixel(0, 0), c.dst);
    // Unlike the blend, a masked copy takes the whole native value: the 32-bit case must now show
    // the source's top byte 0x11.
    view.Entries().copyPixelMasked(view.PixelPointer(0, 0), view.PixelPointer(1, 0), &one);
    EXPECT_EQ(view.GetDirectPixel(0, 0), c.src);
  }
}

TEST(ContextBlend, GenericCopyAreaAlpha) {
  // Alpha 255 is CopyArea, conversion of the source included.
  ContextDescriptor src;
  ASSERT_TRUE(src.CreateData(2, 2, F::P8));
  src.GetPalette().SetColor(1, 0x10, 0x20, 0x30);
  src.PutDirectPixel(1, 1, 1);
  ContextDescriptor dst = Filled(2, 2, F::R8G8B8, 0x777777);
  // The call converts its own view to the destination's format, so it runs on a copy and src stays
  // P8.
  ContextDescriptor indexed(src);
  indexed.CopyAreaAlpha(0, 0, 2, 2, 0, 0, 255, &dst);
  EXPECT_EQ(indexed.Format(), F::R8G8B8);
  EXPECT_EQ(Pixels(dst), (std::vector<std::uint32_t>{0, 0, 0, 0x102030}));

  // At 8 bits the colours are blended and mapped back to the nearest index.
  ContextDescriptor a;
  ASSERT_TRUE(a.CreateData(1, 1, F::P8));
  // A grey ramp makes index and brightness the same number, so the blended colour can be read
  // directly as an index. The second view is copied afterwards to get the same palette.
  for (int i = 0; i < 256; ++i) a.GetPalette().SetColor(i, i, i, i);
  ContextDescriptor b(a);
  a.PutDirectPixel(0, 0, 200);
  b.PutDirectPixel(0, 0, 100);
  a.CopyAreaAlpha(0, 0, 1, 1, 0, 0, 128, &b);
  EXPECT_EQ(b.GetDirectPixel(0, 0), 150u);  // (128 x 200 + 127 x 100) / 255
  // Alpha 0 must leave the 150 from the previous blend in place.
  a.CopyAreaAlpha(0, 0, 1, 1, 0, 0, 0, &b);
  EXPECT_EQ(b.GetDirectPixel(0, 0), 150u);
}

TEST(ContextBlend, DepthCopyAreaAlphaBlendsEveryVisiblePixel) {
  ContextDescriptor src = Filled(3, 3, F::X8R8G8B8, 0xFFFFFFFF);
  ContextDescriptor dst = Filled(3, 3, F::X8R8G8B8, 0x00000000);
  dst.SetClipRect(1, 1, 2, 2);
  // The start at -1, -1 shifts the copy so that source pixel (0, 0) lands on (1, 1), the first
  // pixel inside the destination's clip. The four pixels there become 128 per channel, and their
  // top byte stays 0 although the source has 0xFF.
  src.CopyAreaAlpha(-1, -1, 9, 9, 0, 0, 128, &dst);
  EXPECT_EQ(Pixels(dst), (std::vector<std::uint32_t>{0, 0, 0, 0, 0x808080, 0x808080, 0, 0x808080, 0x808080}));
}

TEST(ContextBlend, CopyAreaAlphaMask) {
  ContextDescriptor mask = Filled(2, 1, F::P8, 0);
  {
    ContextDescriptor src = Filled(2, 1, F::R8G8B8, 0xFF8040);
    ContextDescriptor dst = Filled(2, 1, F::R8G8B8, 0x000000);
    // A mask of zero keeps the destination even at alpha 255.
    src.CopyAreaAlphaMask(0, 0, 2, 1, 0, 0, 255, mask, dst);
    EXPECT_EQ(Pixels(dst), (std::vector<std::uint32_t>{0, 0}));
    mask.PutDirectPixel(0, 0, 255);
    mask.PutDirectPixel(1, 0, 128);
    src.CopyAreaAlphaMask(0, 0, 2, 1, 0, 0, 255, mask, dst);
    // Mask 128 scales FF, 80 and 40 to 128 x 255 / 255 = 0x80, 128 x 128 / 255 = 0x40 and 64 x 128
    // / 255 = 0x20.
    EXPECT_EQ(Pixels(dst), (std::vector<std::uint32_t>{0xFF8040, 0x804020}));
  }
  struct Case {
    ImageFormat format;
    std::uint32_t src, dst, half;  // the result at mask 255, alpha 128
  };
  // The 15-bit result is 16 per channel, whereas blendPixel gives 15 for the same input because it
  // works on the five-bit values. The P8 case is the weighted sum of the two index numbers; no
  // palette colours are set here.
  const Case cases[] = {
      {F::X1R5G5B5, 0x7FFF, 0x0000, 0x4210},  // widened 255 blends to 128, narrowed to 16
      {F::R5G6B5, 0xFFFF, 0x0000, 0x8410},    // 128 narrowed: red 16, green 32, blue 16
      {F::P8, 200, 100, 150},
      {F::X8R8G8B8, 0xAAFFFFFF, 0x11000000, 0x11808080},
  };
  ContextDescriptor full = Filled(1, 1, F::P8, 255);
  for (const Case& c : cases) {
    ContextDescriptor src = Filled(1, 1, c.format, c.src);
    ContextDescriptor dst = Filled(1, 1, c.format, c.dst);
    src.CopyAreaAlphaMask(0, 0, 1, 1, 0, 0, 128, full, dst);
    EXPECT_EQ(dst.GetDirectPixel(0, 0), c.half) << static_cast<int>(c.format);
  }
  // Depth 4 goes through colours and the nearest palette index.
  ContextDescriptor src4 = Filled(1, 1, F::P4, 3);
  ContextDescriptor dst4 = Filled(1, 1, F::P4, 1);
  // Each view has its own palette, so both need the three greys. Half of 200 over black is 100,
  // which is index 2.
  for (auto* v : {&src4, &dst4}) {
    v->GetPalette().SetColor(1, 0, 0, 0);
    v->GetPalette().SetColor(2, 100, 100, 100);
    v->GetPalette().SetColor(3, 200, 200, 200);
  }
  src4.CopyAreaAlphaMask(0, 0, 1, 1, 0, 0, 128, full, dst4);
  EXPECT_EQ(dst4.GetDirectPixel(0, 0), 2u);
  src4.CopyAreaAlphaMask(0, 0, 1, 1, 0, 0, 255, full, dst4);
  EXPECT_EQ(dst4.GetDirectPixel(0, 0), 3u);
}

TEST(ContextBlend, StretchAreaAlphaMask) {
  ContextDescriptor src;
  ASSERT_TRUE(src.CreateData(2, 2, F::X8R8G8B8));
  const std::uint32_t colours[] = {0x110000, 0x002200, 0x000033, 0x444444};
  for (int i = 0; i < 4; ++i) src.PutDirectPixel(i % 2, i / 2, colours[i]);
  ContextDescriptor mask = Filled(2, 2, F::P8, 255);
  ContextDescriptor dst = Filled(4, 4, F::X8R8G8B8, 0);
  // Alpha 32 together with mask 255 must reproduce the source colours unchanged.
  src.StretchAreaAlphaMask(0, 0, 2, 2, 0, 0, 4, 4, 32, mask, &dst);
  // Each source pixel covers a 2 x 2 block: destination (3, 1) maps to colours[1].
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.GetDirectPixel(x, y), colours[(y / 2) * 2 + x / 2]) << x << "," << y;

  ContextDescriptor half = Filled(4, 4, F::X8R8G8B8, 0);
  src.StretchAreaAlphaMask(0, 0, 2, 2, 0, 0, 4, 4, 16, mask, &half);
  // 16 of 32 halves the colour over black: 0x44 becomes 0x22.
  EXPECT_EQ(half.GetDirectPixel(3, 3), 0x222222u);

  // Nothing for a mask of another size, nor for an empty destination (the fault:
  // a zero destination width divided by zero).
  ContextDescriptor wrongMask = Filled(3, 2, F::P8, 255);
  // A fill value of 7 instead of 0 makes even a black write visible.
  ContextDescriptor untouched = Filled(4, 4, F::X8R8G8B8, 7);
  src.StretchAreaAlphaMask(0, 0, 2, 2, 0, 0, 4, 4, 32, wrongMask, &untouched);
  src.StretchAreaAlphaMask(0, 0, 2, 2, 0, 0, 0, 4, 32, mask, &untouched);
  src.StretchAreaAlphaMask(0, 0, 2, 2, 0, 0, 4, -3, 32, mask, &untouched);
  EXPECT_EQ(Pixels(untouched), std::vector<std::uint32_t>(16, 7));
}

TEST(ContextBlend, CopyAreaKeyedAlpha) {
  ContextDescriptor src;
  ASSERT_TRUE(src.CreateData(3, 1, F::X8R8G8B8));
  src.PutDirectPixel(0, 0, 0x00FF00FF);   // the key
  src.PutDirectPixel(1, 0, 0x00804020);
  src.PutDirectPixel(2, 0, 0x01FF00FF);   // a top byte: never the key
  ContextDescriptor dst = Filled(3, 1, F::X8R8G8B8, 0x00000000);
  // The third pixel matches the key in its low 24 bits but not in the full value, so it is drawn,
  // and its top byte does not reach the destination.
  src.CopyAreaKeyedAlpha(0, 0, 3, 1, 0, 0, 32, 0xFF00FF, dst);
  EXPECT_EQ(Pixels(dst), (std::vector<std::uint32_t>{0, 0x804020, 0xFF00FF}));
  ContextDescriptor averaged = Filled(3, 1, F::X8R8G8B8, 0x00204060);
  src.CopyAreaKeyedAlpha(0, 0, 3, 1, 0, 0, 16, 0xFF00FF, averaged);
  // Alpha 16 averages both sides: (0x80 + 0x20) / 2 = 0x50 and (0xFF + 0x20) / 2 = 0x8F, rounded
  // down. The key pixel keeps 0x204060.
  EXPECT_EQ(Pixels(averaged), (std::vector<std::uint32_t>{0x204060, 0x504040, 0x8F20AF}));

  ContextDescriptor src16 = Filled(2, 1, F::R5G6B5, 0xF81F);
  src16.PutDirectPixel(1, 0, 0xFFFF);
  ContextDescriptor dst16 = Filled(2, 1, F::R5G6B5, 0x0000);
  // The key is passed as RGB and must match the 16-bit pixel 0xF81F; here alpha 255 gives the
  // source unchanged.
  src16.CopyAreaKeyedAlpha(0, 0, 2, 1, 0, 0, 255, 0xFF00FF, dst16);
  EXPECT_EQ(Pixels(dst16), (std::vector<std::uint32_t>{0, 0xFFFF}));
}

TEST(ContextBlend, AlphaBox) {
  ContextDescriptor view = Filled(3, 2, F::X1R5G5B5, 0);
  // The box reaches past the 3 x 2 view and is cut to it, leaving column 0 alone. The colour is
  // RGB, and 31 x 128 / 255 = 15 gives 0x3DEF.
  view.AlphaBox(1, 0, 5, 5, 0xFFFFFF, 128);
  EXPECT_EQ(Pixels(view), (std::vector<std::uint32_t>{0, 0x3DEF, 0x3DEF, 0, 0x3DEF, 0x3DEF}));
}

TEST(ContextBlend, AnyRectangleStaysInsideTheImages) {
  // Address sanitizer builds catch any write outside the blocks.
  std::mt19937 random(11);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  const int edges[] = {-2147483647 - 1, -65536, -1, 0, 1, 3, 7, 65536, 2147483647};
  // About a third of the draws are extreme values; the rest lie between -5 and 14, around the
  // edges of the small views.
  auto pick = [&]() { return random() % 3 == 0 ? edges[random() % 9] : static_cast<int>(random() % 20) - 5; };
  for (ImageFormat format : {F::P4, F::P8, F::X1R5G5B5, F::R5G6B5, F::R8G8B8, F::X8R8G8B8}) {
    ContextDescriptor a = Filled(7, 5, format, 3);
    ContextDescriptor b = Filled(6, 8, format, 1);
    ContextDescriptor mask = Filled(7, 5, F::P8, 200);
    // Does not match the source's size, so the masked copy also meets an unsuitable mask.
    ContextDescriptor smallMask = Filled(3, 3, F::P8, 200);
    for (int round = 0; round < 400; ++round) {
      // These draws happen in the order written, since each declarator is a full step; the two
      // pick() calls among the stretch arguments below may run in either order.
      const int sx = pick(), sy = pick(), w = pick(), h = pick(), dx = pick(), dy = pick(), alpha = pick();
      a.CopyAreaAlpha(sx, sy, w, h, dx, dy, alpha, &b);
      a.CopyAreaAlpha(sx, sy, w, h, dx, dy, alpha);
      a.CopyAreaAlphaMask(sx, sy, w, h, dx, dy, alpha, mask, b);
      a.CopyAreaAlphaMask(sx, sy, w, h, dx, dy, alpha, smallMask, b);
      // Formats without an entry for an operation, such as P4 here, get the call as well and must
      // cope with it.
      a.CopyAreaKeyedAlpha(sx, sy, w, h, dx, dy, alpha, 0x123456, b);
      a.StretchAreaAlphaMask(0, 0, w, h, dx, dy, pick(), pick(), alpha, mask, &b);
      a.AlphaBox(sx, sy, w, h, 0xFFFFFF, alpha);
      a.CopyLine(sx, sy, w, dx, dy, b);
      a.CopyLineKeyed(sx, sy, w, dx, dy, 1, b);
      b.HLine(sx, w, dy, 0x123456);
    }
  }
}

}  // namespace
