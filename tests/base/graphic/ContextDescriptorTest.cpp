/*
 * Fixes the behaviour of ContextDescriptor as a view on pixels: creating or attaching a block, the
 * drawing entries of each format, colour mapping, clipping, and copying within and between views.
 * Tests write through the view and then read native values with Pixels or look at the raw bytes,
 * which also pins the memory layout. Random copies are compared with ExpectedCopy, a slow
 * pixel-by-pixel model that is useful as long as it shares no clipping code with CopyArea. Where a
 * failure should be logged, the LogCapture is created before the call that fails.
 */
#include "base/graphic/ContextDescriptor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "base/graphic/Image.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::ContextDescriptor;
using Qor::Graphic::ImageFormat;
using Qor::Graphic::PageRecord;
using F = ImageFormat;

// A view whose native pixel (x, y) is a pattern that differs from pixel to pixel.
ContextDescriptor Patterned(int w, int h, ImageFormat format, std::uint32_t seed = 1) {
  ContextDescriptor view;
  view.CreateData(w, h, format);
  // The product wraps in 32 bits and is shifted last, which scatters neighbouring values.
  // Different seeds let a source and a destination start with different contents.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) view.PutDirectPixel(x, y, (x * 7 + y * 13 + seed) * 2654435761u >> 3);
  return view;
}

// Native values are compared, so two views match without a colour conversion hiding a difference.
std::vector<std::uint32_t> Pixels(const ContextDescriptor& view) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < view.Height(); ++y)
    for (int x = 0; x < view.Width(); ++x) out.push_back(view.GetDirectPixel(x, y));
  return out;
}

TEST(ContextDescriptor, DefaultViewIgnoresDrawing) {
  // A view without pixels has a null entry table, so each drawing call has to return before using
  // an entry; getting through them without a crash is part of the test.
  ContextDescriptor view;
  EXPECT_FALSE(view.IsValid());
  view.PutPixel(0, 0, 0xFFFFFF);
  view.HLine(0, 10, 0, 0xFFFFFF);
  view.CopyArea(0, 0, 10, 10, 0, 0);
  view.CopyAreaAlpha(0, 0, 10, 10, 0, 0, 128);
  EXPECT_EQ(view.Data(), nullptr);
  EXPECT_EQ(view.Entries().putPixelRaw, nullptr);
}

TEST(ContextDescriptor, CreateDataKeepsPitch) {
  ContextDescriptor view;
  // Ten pixels need 30 bytes, and the requested pitch of 32 leaves two bytes of padding per row.
  ASSERT_TRUE(view.CreateData(10, 10, F::R8G8B8, 32));
  EXPECT_EQ(view.Pitch(), 32);
  EXPECT_EQ(view.LineBytes(), 30);
  EXPECT_EQ(view.Depth(), 24);
  EXPECT_EQ(view.ClipRight(), 9);
  view.PutPixel(0, 1, 0x123456);
  // Row 1 starts at byte 32, and the bytes run blue, green, red. An offset of 30 would mean that
  // the pitch was ignored.
  EXPECT_EQ(view.Data()[32], 0x56);
  EXPECT_EQ(view.Data()[34], 0x12);
}

TEST(ContextDescriptor, EntriesPerDepth) {
  struct Row {
    ImageFormat format;
    const char* entries;  // k keyed line, m alpha mask, p pixel copies, b blend/keyed alpha, s stretch, a alpha box
  };
  // The sets do not simply grow with depth: R5G6B5 has an alpha box but no stretch, while the 24
  // and 32-bit formats have it the other way round. Callers therefore cannot infer one entry from
  // another.
  const Row rows[] = {{F::P1, ""},         {F::P4, "km"},        {F::P8, "kmp"},     {F::X1R5G5B5, "kmpbsa"},
                      {F::R5G6B5, "kmpba"}, {F::R8G8B8, "kmpbs"}, {F::X8R8G8B8, "kmpbs"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.format));
    ContextDescriptor view;
    ASSERT_TRUE(view.CreateData(4, 4, row.format));
    const auto& e = view.Entries();
    const std::string has = row.entries;
    // Compares in both directions, so an entry that appears unexpectedly fails just like a missing
    // one.
    auto expect = [&](bool present, char c) { EXPECT_EQ(present, has.find(c) != std::string::npos) << c; };
    EXPECT_TRUE(e.putPixelRaw && e.hLine && e.getPixelRGB && e.copyLine && e.copyAreaAlpha);
    expect(e.copyLineKeyed != nullptr, 'k');
    expect(e.copyAreaAlphaMask != nullptr, 'm');
    // Paired entries count as present when both are set.
    expect(e.copyPixel && e.copyPixelMasked, 'p');
    expect(e.blendPixel && e.copyAreaKeyedAlpha, 'b');
    expect(e.stretchAreaAlphaMask != nullptr, 's');
    expect(e.alphaBox != nullptr, 'a');
  }
}

TEST(ContextDescriptor, MapColorAndGetPixelRGB) {
  struct Case {
    ImageFormat format;
    std::uint32_t rgb, native, back;
  };
  // Reading back scales by 255 / 31 and rounds down: 16 gives 131 (0x83) and 8 gives 65 (0x41),
  // not the 0x84 and 0x42 of bit repetition. The 24-bit format drops the top byte, the 32-bit one
  // keeps it.
  const Case cases[] = {
      {F::X1R5G5B5, 0xFF8040, 0x7E08, 0xFF8341},
      {F::R5G6B5, 0xFFFFFF, 0xFFFF, 0xFFFFFF},
      {F::R5G6B5, 0x000400, 0x0020, 0x000400},  // green 1 of 63 reads as 4
      {F::R8G8B8, 0xAB123456, 0x123456, 0x123456},
      {F::X8R8G8B8, 0xAB123456, 0xAB123456, 0xAB123456},
  };
  for (const Case& c : cases) {
    ContextDescriptor view;
    ASSERT_TRUE(view.CreateData(2, 2, c.format));
    EXPECT_EQ(view.MapColor(c.rgb), c.native);
    view.PutPixel(1, 1, c.rgb);
    EXPECT_EQ(view.GetDirectPixel(1, 1), c.native);
    EXPECT_EQ(view.GetPixelRGB(1, 1), c.back);
  }
  ContextDescriptor indexed;
  ASSERT_TRUE(indexed.CreateData(2, 2, F::P8));
  indexed.GetPalette().SetColor(7, 200, 100, 50);
  EXPECT_EQ(indexed.MapColor(0xC86432), 7u);
  indexed.PutPixel(0, 0, 0xC86432);
  EXPECT_EQ(indexed.GetPixelRGB(0, 0), 0xC86432u);
  indexed.GetPalette().Free();
  // Without a palette there is nothing to search, and index 0 is the answer.
  EXPECT_EQ(indexed.MapColor(0xC86432), 0u);
}

TEST(ContextDescriptor, DirectPixelsAtPackedDepths) {
  ContextDescriptor bits;
  ASSERT_TRUE(bits.CreateData(10, 1, F::P1));
  // Pixel 1 is the second bit from the top, 0x40, and pixel 9 has the same place in the next byte.
  // The value 5 still sets just that one bit.
  bits.PutDirectPixel(1, 0, 5);
  bits.PutDirectPixel(9, 0, 1);
  EXPECT_EQ(bits.Data()[0], 0x40);
  EXPECT_EQ(bits.Data()[1], 0x40);
  // Writing 0 must clear the bit, not merely leave it alone.
  bits.PutDirectPixel(1, 0, 0);
  EXPECT_EQ(bits.Data()[0], 0x00);
  ContextDescriptor nibbles;
  ASSERT_TRUE(nibbles.CreateData(3, 1, F::P4));
  // 0x1C is cut to its low four bits, so the neighbouring pixel in the high nibble stays 0.
  nibbles.PutDirectPixel(1, 0, 0x1C);
  EXPECT_EQ(nibbles.Data()[0], 0x0C);
  EXPECT_EQ(nibbles.GetDirectPixel(1, 0), 0xCu);
  EXPECT_EQ(nibbles.GetDirectPixel(3, 0), 0u);  // outside

  ContextDescriptor pairs;
  ASSERT_TRUE(pairs.CreateData(4, 1, F::P2));
  // P2 images can be created, but direct access logs a message and reads as 0.
  LogCapture log;
  pairs.PutDirectPixel(0, 0, 1);
  EXPECT_TRUE(log.Contains("ContextDescriptor::PutDirectPixel unsupported depth 2"));
  EXPECT_EQ(pairs.GetDirectPixel(0, 0), 0u);
  EXPECT_TRUE(log.Contains("ContextDescriptor::GetDirectPixel unsupported depth 2"));
}

TEST(ContextDescriptor, HLineFillsSpansCutToTheClip) {
  struct Case {
    ImageFormat format;
    int x1, x2;
    std::vector<std::uint8_t> row;  // expected bytes of row 0
  };
  // Both ends belong to the span. P1 from 3 to 17 fills five bits of the first byte (0x1F), the
  // whole second byte and two bits of the third (0xC0). In R5G6B5 the colour 0x123456 becomes 2,
  // 13 and 10, that is 0x11AA, stored as AA 11. A span whose end lies before its start draws
  // nothing.
  const Case cases[] = {
      {F::P1, 3, 17, {0x1F, 0xFF, 0xC0}},
      {F::P1, 2, 5, {0x3C, 0x00, 0x00}},
      {F::P4, 1, 4, {0x01, 0x11, 0x10}},
      {F::P4, -5, 40, {0x11, 0x11, 0x11}},
      {F::P8, 2, 3, {0, 0, 1, 1, 0, 0}},
      {F::R8G8B8, 0, 5, {0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12, 0x56, 0x34, 0x12}},
      {F::R5G6B5, 4, 100, {0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0x11, 0xAA, 0x11}},
      {F::R5G6B5, 3, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " " << c.x1 << ".." << c.x2);
    ContextDescriptor view;
    // 24 one-bit pixels make the three bytes listed in the P1 cases.
    const int width = c.format == F::P1 ? 24 : 6;
    ASSERT_TRUE(view.CreateData(width, 2, c.format));
    // Gives the fill colour index 1, the value the expected rows of the indexed formats are built
    // from.
    if (view.Depth() <= 8) view.GetPalette().SetColor(1, 0x12, 0x34, 0x56);
    view.HLine(c.x1, c.x2, 0, 0x123456);
    view.HLine(0, width, 5, 0x123456);  // a row outside the image
    EXPECT_EQ(std::vector<std::uint8_t>(view.Data(), view.Data() + view.LineBytes()), c.row);
    // The second row must stay zero, which catches a fill running past its row.
    for (int i = 0; i < view.LineBytes(); ++i) EXPECT_EQ(view.RowPointer(1)[i], 0);
  }
  ContextDescriptor clipped;
  ASSERT_TRUE(clipped.CreateData(8, 1, F::P8));
  clipped.GetPalette().SetColor(1, 255, 255, 255);
  // The clip bounds are inclusive, so columns 2, 3 and 4 are drawn.
  clipped.SetClipRect(2, 0, 4, 0);
  clipped.HLine(0, 7, 0, 0xFFFFFF);
  EXPECT_EQ(Pixels(clipped), (std::vector<std::uint32_t>{0, 0, 1, 1, 1, 0, 0, 0}));
}

// Expected result of a clipped copy: each destination pixel inside the destination's
// clip takes the source pixel at the same offset when that lies in the rectangle and
// in the source's clip.
std::vector<std::uint32_t> ExpectedCopy(const ContextDescriptor& src, const ContextDescriptor& dst, int srcX, int srcY,
                                        int w, int h, int dstX, int dstY) {
  // Starts from the present destination, so pixels the copy should not touch keep their value.
  std::vector<std::uint32_t> out = Pixels(dst);
  for (int dy = dst.ClipTop(); dy <= dst.ClipBottom(); ++dy)
    for (int dx = dst.ClipLeft(); dx <= dst.ClipRight(); ++dx) {
      // Computed in 64 bits because the random rectangles include the limits of int, where the
      // sums would overflow.
      const std::int64_t sx = std::int64_t{dx} - dstX + srcX, sy = std::int64_t{dy} - dstY + srcY;
      // A zero or negative size leaves no source position inside the rectangle, so nothing is
      // copied.
      if (sx < srcX || sy < srcY || sx >= std::int64_t{srcX} + w || sy >= std::int64_t{srcY} + h) continue;
      if (!src.InClip(static_cast<int>(sx), static_cast<int>(sy))) continue;
      out[dy * dst.Width() + dx] = src.GetDirectPixel(static_cast<int>(sx), static_cast<int>(sy));
    }
  return out;
}

TEST(ContextDescriptor, CopyAreaClipsAnyRectangle) {
  std::mt19937 random(3);
  // Besides the int limits, the list holds values at or near the sizes of the 11 x 9 and 10 x 12
  // views.
  const int edges[] = {-2147483647 - 1, -1000000, -7, -1, 0, 1, 2, 5, 9, 12, 1000000, 2147483647};
  auto pick = [&]() { return random() % 3 == 0 ? edges[random() % 12] : static_cast<int>(random() % 24) - 6; };
  for (ImageFormat format : {F::P1, F::P4, F::P8, F::R8G8B8, F::X8R8G8B8}) {
    SCOPED_TRACE(static_cast<int>(format));
    for (int round = 0; round < 300; ++round) {
      // Both views are rebuilt each round, so one copy cannot influence the next. Clips smaller
      // than the views keep the image edge and the clip edge apart.
      ContextDescriptor src = Patterned(11, 9, format, 1);
      ContextDescriptor dst = Patterned(10, 12, format, 2);
      src.SetClipRect(1, 0, 9, 7);
      dst.SetClipRect(0, 2, 8, 11);
      const int sx = pick(), sy = pick(), w = pick(), h = pick(), dx = pick(), dy = pick();
      // Has to be worked out before the copy changes dst.
      const auto expected = ExpectedCopy(src, dst, sx, sy, w, h, dx, dy);
      src.CopyArea(sx, sy, w, h, dx, dy, &dst);
      ASSERT_EQ(Pixels(dst), expected) << sx << "," << sy << " " << w << "x" << h << " -> " << dx << "," << dy;
    }
  }
}

TEST(ContextDescriptor, CopyAreaShiftsDestinationForClippedSourceStart) {
  ContextDescriptor src = Patterned(10, 1, F::P8);
  ContextDescriptor dst;
  ASSERT_TRUE(dst.CreateData(20, 1, F::P8));
  // Five source columns lie left of the image, so the destination start moves from 2 to 7 and five
  // pixels remain: source 0 to 4 land on 7 to 11.
  src.CopyArea(-5, 0, 10, 1, 2, 0, &dst);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(dst.GetDirectPixel(x, 0), x >= 7 && x < 12 ? src.GetDirectPixel(x - 7, 0) : 0u);
}

TEST(ContextDescriptor, CopyAreaWithinOneViewHandlesOverlap) {
  // The fault: copying an overlapping area down or right read pixels already overwritten.
  const struct {
    // The moves go both ways along each axis, so no single copying order suits them all: moving
    // right needs the right end first, moving left the left end. At P1 and P4 a step of one column
    // also shifts pixels within bytes.
    int sx, sy, dx, dy;
  } moves[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {0, 0, 3, 0}, {3, 0, 0, 0}, {0, 0, 0, 2}, {2, 2, 0, 3}};
  for (ImageFormat format : {F::P1, F::P4, F::P8, F::R5G6B5, F::R8G8B8, F::A8R8G8B8}) {
    for (const auto& m : moves) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(format) << " " << m.sx << "," << m.sy << " -> " << m.dx << ","
                                      << m.dy);
      ContextDescriptor view = Patterned(9, 7, format);
      // An untouched copy supplies the source values, since the view is overwritten while it is
      // read.
      const ContextDescriptor before(view);
      std::vector<std::uint32_t> expected = Pixels(view);
      // Models the 6 x 5 block on the 9 x 7 view, leaving out positions where source or
      // destination falls outside.
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
          if (view.Contains(m.dx + x, m.dy + y) && view.Contains(m.sx + x, m.sy + y))
            expected[(m.dy + y) * 9 + m.dx + x] = before.GetDirectPixel(m.sx + x, m.sy + y);
      view.CopyArea(m.sx, m.sy, 6, 5, m.dx, m.dy);
      EXPECT_EQ(Pixels(view), expected);
    }
  }
}

TEST(ContextDescriptor, CopyAreaConvertsTheSourceToTheDestinationFormat) {
  ContextDescriptor src;
  ASSERT_TRUE(src.CreateData(2, 1, F::R8G8B8));
  src.PutPixel(1, 0, 0x102030);
  ContextDescriptor dst;
  ASSERT_TRUE(dst.CreateData(2, 1, F::X8R8G8B8));
  src.CopyArea(0, 0, 2, 1, 0, 0, &dst);
  // The conversion happens in the source view itself, so its format and depth differ after the
  // call.
  EXPECT_EQ(src.Format(), F::X8R8G8B8);
  EXPECT_EQ(src.Depth(), 32);
  // The 24-bit source has no top byte; converting fills it with 0xFF.
  EXPECT_EQ(dst.GetDirectPixel(1, 0), 0xFF102030u);

  ContextDescriptor alpha;
  ASSERT_TRUE(alpha.CreateData(2, 1, F::A8));
  ContextDescriptor target;
  ASSERT_TRUE(target.CreateData(2, 1, F::A1R5G5B5));
  LogCapture log;
  // A conversion that is not supported leaves the source in its old format and is reported through
  // the log.
  alpha.CopyArea(0, 0, 2, 1, 0, 0, &target);
  EXPECT_TRUE(log.Contains("CopyArea: ConvertSelfTo failed"));
  EXPECT_TRUE(log.Contains("Format not matching  (8 != 2)"));
  EXPECT_EQ(alpha.Format(), F::A8);
}

TEST(ContextDescriptor, AttachPageWithOffsets) {
  std::vector<std::uint8_t> block(100 * 100);
  // 251 does not divide evenly into the row length, so the same column in neighbouring rows holds
  // different bytes and a wrong row offset is noticed.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i % 251);
  PageRecord page;
  page.pixels = block.data();
  page.depth = 8;
  page.width = page.height = page.pitch = 100;
  page.clipRight = page.clipBottom = 99;
  // The offsets move the origin and shrink the view to 100 - 10 by 100 - 20, while the pitch stays
  // that of the whole page.
  page.xOffset = 10;
  page.yOffset = 20;
  ContextDescriptor view;
  ASSERT_TRUE(view.AttachPage(&page, nullptr));
  ASSERT_TRUE(view.IsValid());
  EXPECT_EQ(view.Width(), 90);
  EXPECT_EQ(view.Height(), 80);
  EXPECT_EQ(view.Pitch(), 100);
  EXPECT_EQ(view.ClipLeft(), 0);
  EXPECT_EQ(view.ClipTop(), 0);
  EXPECT_EQ(view.ClipRight(), 89);
  EXPECT_EQ(view.ClipBottom(), 79);
  EXPECT_EQ(view.GetDirectPixel(0, 0), block[20 * 100 + 10]);
  EXPECT_EQ(view.GetDirectPixel(89, 79), block[99 * 100 + 99]);
  // The view points into the page's block, which therefore has to outlive it.
  EXPECT_FALSE(view.OwnsPixels());

  // The fault: offsets beyond the page gave a view of negative size over foreign memory.
  const struct {
    int x, y;
  } outside[] = {{100, 0}, {0, 100}, {250, 250}, {-1, 0}, {0, -5}};
  for (const auto& o : outside) {
    page.xOffset = o.x;
    page.yOffset = o.y;
    ContextDescriptor beyond;
    // Attaching still succeeds, but the view is invalid and has to ignore the drawing calls that
    // follow.
    ASSERT_TRUE(beyond.AttachPage(&page, nullptr));
    EXPECT_FALSE(beyond.IsValid()) << o.x << "," << o.y;
    beyond.PutPixel(0, 0, 0xFFFFFF);
    beyond.HLine(0, 99, 0, 0xFFFFFF);
  }
  EXPECT_FALSE(view.AttachPage(nullptr, nullptr));
}

TEST(ContextDescriptor, AttachImageShowsTheRecord) {
  Qor::Graphic::Image image;
  ASSERT_TRUE(image.Create(3, 2, 15));
  image.colorKey = 0x7FFF;
  image.extraData = {1};
  Qor::Graphic::Palette palette;
  ContextDescriptor view;
  ASSERT_TRUE(view.AttachImage(&image, &palette));
  EXPECT_EQ(view.Format(), F::X1R5G5B5);
  EXPECT_EQ(view.Pitch(), 6);
  // The record keeps its key as a native 15-bit value, while the view reports it as RGB.
  EXPECT_EQ(view.ColorKey(), 0xFFFFFFu);
  EXPECT_EQ(view.GetPalette().Count(), 0u);
  view.PutPixel(2, 1, 0xFFFFFF);
  // Pixel (2, 1) lies at 1 x 6 + 2 x 2 = 10. Finding the bytes in the record shows that the view
  // draws into it and not into a copy.
  EXPECT_EQ(image.pixels[10], 0xFF);
  EXPECT_EQ(image.pixels[11], 0x7F);
  // 3 x 2 pixels of two bytes need 12 bytes.
  image.pixels.resize(4);  // a record whose block is short is refused
  EXPECT_FALSE(view.AttachImage(&image, nullptr));
  EXPECT_FALSE(view.AttachImage(nullptr, nullptr));
}

TEST(ContextDescriptor, CopiesAreIndependent) {
  ContextDescriptor view = Patterned(4, 3, F::R5G6B5);
  ContextDescriptor copy(view);
  // A copy must have a block of its own, otherwise drawing into one view would change the other.
  EXPECT_NE(copy.Data(), view.Data());
  EXPECT_EQ(Pixels(copy), Pixels(view));
  ContextDescriptor assigned;
  assigned = view;
  EXPECT_TRUE(assigned.IsValid());
  EXPECT_EQ(Pixels(assigned), Pixels(view));
  EXPECT_EQ(assigned.Depth(), 16);
}

}  // namespace
