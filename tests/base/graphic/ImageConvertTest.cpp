/*
 * Tests pixel conversion between image formats, first through whole images and then through row
 * converters fetched directly. Tables give a source value, a target format, an optional key colour
 * and the expected result, and one-pixel images carry these values through the conversion. Further
 * tests cover rectangles, refused pairs and conversion in place, where a failure must leave the
 * image as it was. The last test compares the scalar and the vector converter of the same pair, so
 * the pixel rules shown by the tables bind the vector code as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "base/graphic/ConvertRows.h"
#include "base/graphic/ImageData.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::ConvertParams;
using Qor::Graphic::FindRowConverter;
using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;
using F = ImageFormat;

// Key colours in the tables are 24-bit values, so none of them can equal this marker.
constexpr std::uint32_t kNone = 0xFFFFFFFF;  // marks "not keyed" in the tables

// A one-pixel image holding `value` in its format's bytes (little-endian).
ImageData OnePixel(ImageFormat format, std::uint32_t value) {
  ImageData image;
  image.CreateData(1, 1, format);
  // Packed formats keep their leftmost pixel in the high bits: index 1 becomes 0x10 in P4 and 0x80
  // in P1.
  if (format == F::P4) value <<= 4;
  if (format == F::P1) value <<= 7;
  const int bytes = image.LineBytes();
  // Only the bytes the row holds are written, so a wider value is cut: 0x12345678 in R8G8B8 leaves
  // 78 56 34.
  for (int i = 0; i < bytes; ++i) image.Data()[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return image;
}

// Converts into a new image of the target format and returns its raw pixel, in that format's own
// layout. The marker kNone turns keying off and is replaced by 0, so it never reaches the
// converter as a colour.
std::uint32_t ConvertOne(const ImageData& source, ImageFormat target, std::uint32_t key, bool* ok) {
  ImageData out;
  out.CreateData(1, 1, target);
  *ok = source.ConvertInto(&out, key != kNone, key == kNone ? 0 : key);
  return out.GetPixel(0, 0);
}

// Pixel values are raw bits in their format's own layout; for indexed sources the input is a
// palette index. The key is 0xRRGGBB whatever the source format, so key 0x0000FF matches the
// X1R5G5B5 pixel 0x001F.
struct PixelCase {
  ImageFormat source;
  std::uint32_t in;
  ImageFormat target;
  std::uint32_t key;  // kNone: not keyed
  std::uint32_t out;
};

// Hand-computed pixels for every pair, keyed and not.
const PixelCase kDirectCases[] = {
    // A1R5G5B5 sources
    {F::A1R5G5B5, 0x0000, F::A1R5G5B5, 0x000000, 0x0000},
    {F::A1R5G5B5, 0x0421, F::A1R5G5B5, 0x000000, 0x8421},
    {F::A1R5G5B5, 0x8000, F::X1R5G5B5, kNone, 0x0000},       // key 0 always compared
    {F::A1R5G5B5, 0x801F, F::X1R5G5B5, kNone, 0x801F},
    {F::A1R5G5B5, 0xFFFF, F::R5G6B5, kNone, 0xFFFF},
    {F::A1R5G5B5, 0x7FFF, F::R5G6B5, kNone, 0x0000},        // transparent
    {F::A1R5G5B5, 0xC210, F::R5G6B5, kNone, 0x8430},        // green 16 widens to 33
    {F::A1R5G5B5, 0xFFFF, F::A8R8G8B8, kNone, 0xFFFFFFFF},
    {F::A1R5G5B5, 0x4210, F::A8R8G8B8, kNone, 0x00838383},
    {F::A1R5G5B5, 0xFC00, F::A8R8G8B8, 0xFF0000, 0x00FF0000},
    // X1R5G5B5 sources
    {F::X1R5G5B5, 0x001F, F::A1R5G5B5, kNone, 0x801F},
    {F::X1R5G5B5, 0x001F, F::A1R5G5B5, 0x0000FF, 0x001F},
    {F::X1R5G5B5, 0x001F, F::X1R5G5B5, 0x0000FF, 0x0000},
    {F::X1R5G5B5, 0x03E0, F::R5G6B5, kNone, 0x07E0},
    {F::X1R5G5B5, 0x0200, F::R5G6B5, kNone, 0x0420},
    {F::X1R5G5B5, 0x7FFF, F::R8G8B8, kNone, 0xFFFFFF},
    {F::X1R5G5B5, 0x4210, F::R8G8B8, kNone, 0x838383},
    {F::X1R5G5B5, 0x7C00, F::X8R8G8B8, kNone, 0x00FF0000},
    {F::X1R5G5B5, 0x7C00, F::X8R8G8B8, 0x0000FF, 0xFFFF0000},
    {F::X1R5G5B5, 0x001F, F::X8R8G8B8, 0x0000FF, 0x00000000},
    {F::X1R5G5B5, 0x001F, F::A8R8G8B8, kNone, 0xFF0000FF},
    {F::X1R5G5B5, 0x001F, F::A8R8G8B8, 0x0000FF, 0x00000000},
    {F::X1R5G5B5, 0x7FFF, F::A4R4G4B4, kNone, 0xFFFF},
    {F::X1R5G5B5, 0x4210, F::A4R4G4B4, kNone, 0xF888},
    // R5G6B5 sources
    {F::R5G6B5, 0xFFFF, F::X1R5G5B5, kNone, 0x7FFF},
    {F::R5G6B5, 0x07E0, F::A1R5G5B5, 0x00FF00, 0x0000},
    {F::R5G6B5, 0x001F, F::A1R5G5B5, 0x00FF00, 0x801F},
    {F::R5G6B5, 0x0000, F::A1R5G5B5, kNone, 0x8000},  // mended: stays opaque without a key
    // R8G8B8 sources
    {F::R8G8B8, 0x000000, F::A1R5G5B5, kNone, 0x8000},  // mended: black stays opaque
    {F::R8G8B8, 0x000000, F::A1R5G5B5, 0x000000, 0x0000},
    {F::R8G8B8, 0xFF8040, F::X1R5G5B5, kNone, 0x7E08},
    {F::R8G8B8, 0xFF8040, F::R5G6B5, kNone, 0xFC08},
    {F::R8G8B8, 0x123456, F::X8R8G8B8, kNone, 0xFF123456},
    {F::R8G8B8, 0x123456, F::A8R8G8B8, 0x123456, 0x00123456},
    {F::R8G8B8, 0x123457, F::A8R8G8B8, 0x123456, 0xFF123457},
    // 32-bit sources
    {F::X8R8G8B8, 0x00FF8040, F::A1R5G5B5, kNone, 0xFE08},    // mended: opaque without a key
    {F::X8R8G8B8, 0x00FF8040, F::A1R5G5B5, 0xFF8040, 0x7E08},
    {F::A8R8G8B8, 0x80FF8040, F::A1R5G5B5, kNone, 0xFE08},    // mended: source alpha kept
    {F::A8R8G8B8, 0x7FFF8040, F::A1R5G5B5, kNone, 0x7E08},
    {F::A8R8G8B8, 0xFFFF8040, F::A1R5G5B5, 0xFF8040, 0x7E08},
    {F::A8R8G8B8, 0x12FF8040, F::X1R5G5B5, kNone, 0x7E08},
    {F::X8R8G8B8, 0x12FF8040, F::R5G6B5, kNone, 0xFC08},
    {F::A8R8G8B8, 0x12FF8040, F::R8G8B8, kNone, 0xFF8040},
    {F::X8R8G8B8, 0x00123456, F::A8R8G8B8, kNone, 0xFF123456},
    {F::X8R8G8B8, 0x00123456, F::A8R8G8B8, 0x123456, 0x00123456},
    {F::A8R8G8B8, 0x80123456, F::A8R8G8B8, 0x123456, 0x00123456},
    {F::A8R8G8B8, 0x80123457, F::A8R8G8B8, 0x123456, 0x80123457},
    {F::X8R8G8B8, 0x00123456, F::A8, kNone, 255},
    {F::X8R8G8B8, 0x00123456, F::A8, 0x123456, 0},
    {F::A8R8G8B8, 0x4000FF00, F::A8, 0x00FF00, 0},
    {F::A8R8G8B8, 0x4000FF01, F::A8, 0x00FF00, 0x40},
    {F::X8R8G8B8, 0x00FF8040, F::A4R4G4B4, kNone, 0xFF84},
    {F::X8R8G8B8, 0x00FF8040, F::A4R4G4B4, 0xFF8040, 0x0F84},
    {F::A8R8G8B8, 0x70FF8040, F::A4R4G4B4, 0xFF8040, 0x7F84},  // the key is not used
    // A8 sources
    {F::A8, 0x01, F::X1R5G5B5, kNone, 0x7FFF},
    {F::A8, 0x00, F::X1R5G5B5, kNone, 0x0000},
    {F::A8, 0x80, F::R5G6B5, kNone, 0xF81F},
    {F::A8, 0x80, F::A8R8G8B8, kNone, 0x80FFFFFF},
    {F::A8, 0x80, F::A8, 0x000000, 0x80},
};

// Worked rows: X1R5G5B5 0x4210 holds 16 in each channel. To eight bits, 16 * 255 / 31 gives 131 or
// 0x83, hence 0x838383; to four bits the low bit is dropped, 16 to 8, hence 0xF888. Going down,
// 0xFF8040 to R5G6B5 keeps 31, 32 and 8, which pack to 0xFC08. One-bit alpha takes the top bit of
// eight, so 0x80 stays opaque and 0x7F does not.
TEST(ConvertInto, PixelRulesForDirectSources) {
  for (const PixelCase& c : kDirectCases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << " -> " << static_cast<int>(c.target) << " in "
                                    << std::hex << c.in << " key " << c.key);
    bool ok = false;
    EXPECT_EQ(ConvertOne(OnePixel(c.source, c.in), c.target, c.key, &ok), c.out);
    // Needed besides the value: the target starts zeroed, so a refused conversion would return the
    // 0 that some rows expect as their correct result.
    EXPECT_TRUE(ok);
  }
}

// With indexed sources the key colour is first turned into a palette index, and a pixel is
// transparent when its index matches, not when its colour does. The keyed pixel keeps its colour
// and loses its alpha: index 2 becomes 0x03E0 in A1R5G5B5 rather than 0x83E0. Unkeyed X8R8G8B8
// output has a top byte of 0 from P8 but 0xFF from P4 and P1.
TEST(ConvertInto, PixelRulesForIndexedSources) {
  // Index 1 is 0xFF8040; index 2 equals the key 0x00FF00 as well as index 3.
  const PixelCase cases[] = {
      {F::P8, 1, F::A1R5G5B5, kNone, 0xFE08},   {F::P8, 2, F::A1R5G5B5, 0x00FF00, 0x03E0},
      {F::P8, 1, F::X1R5G5B5, kNone, 0x7E08},   {F::P8, 1, F::R5G6B5, kNone, 0xFC08},
      {F::P8, 1, F::R8G8B8, kNone, 0xFF8040},   {F::P8, 1, F::X8R8G8B8, kNone, 0x00FF8040},
      {F::P8, 1, F::A8R8G8B8, 0x00FF00, 0xFFFF8040}, {F::P8, 2, F::A8R8G8B8, 0x00FF00, 0x0000FF00},
      {F::P8, 3, F::A8R8G8B8, 0x00FF00, 0xFF00FF00},  // only the first equal index is the key
      {F::P4, 1, F::P8, kNone, 1},              {F::P4, 1, F::X1R5G5B5, kNone, 0x7E08},
      {F::P4, 1, F::R5G6B5, kNone, 0xFC08},     {F::P4, 1, F::R8G8B8, kNone, 0xFF8040},
      {F::P4, 1, F::X8R8G8B8, kNone, 0xFFFF8040}, {F::P1, 1, F::P8, kNone, 1},
      {F::P1, 1, F::R8G8B8, kNone, 0xFF8040},   {F::P1, 1, F::X8R8G8B8, kNone, 0xFFFF8040},
      {F::P1, 1, F::X1R5G5B5, kNone, 0x7E08},   {F::P1, 1, F::R5G6B5, kNone, 0xFC08},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << " -> " << static_cast<int>(c.target) << " index "
                                    << c.in);
    ImageData source = OnePixel(c.source, c.in);
    auto& palette = source.GetPalette();
    palette.SetColor(1, 0xFF, 0x80, 0x40);
    // P1 has only two palette entries, so entries 2 and 3 exist just for P4 and P8.
    if (palette.Count() > 3) {
      palette.SetColor(2, 0, 0xFF, 0);
      palette.SetColor(3, 0, 0xFF, 0);
    }
    bool ok = false;
    EXPECT_EQ(ConvertOne(source, c.target, c.key, &ok), c.out);
    EXPECT_TRUE(ok);
  }
}

TEST(ConvertInto, PaletteWithoutKeyColourStaysOpaque) {
  ImageData source;
  ASSERT_TRUE(source.CreateData(4, 1, F::P8));
  for (int i = 0; i < 4; ++i) source.Data()[i] = static_cast<std::uint8_t>(i);
  ImageData out;
  ASSERT_TRUE(out.CreateData(4, 1, F::A8R8G8B8));
  // The palette is all black, so no entry matches 0x123456 and no index may count as the key. A
  // search that fell back to index 0 when nothing matched would make the first pixel transparent.
  ASSERT_TRUE(source.ConvertInto(&out, true, 0x123456));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(out.GetPixel(x, 0) >> 24, 255u);
}

// A refused pair must return false, leave the target's bytes alone and name both formats by their
// enum numbers in the log. Keying is part of the lookup, which is why the table carries it next to
// the two formats.
TEST(ConvertInto, MissingPairsFailWithoutWriting) {
  const struct {
    ImageFormat source, target;
    bool keyed;
  } missing[] = {
      {F::A4R4G4B4, F::A8R8G8B8, false}, {F::A8, F::A1R5G5B5, false}, {F::A8R8G8B8, F::P8, false},
      {F::P2, F::P8, false},             {F::R8G8B8, F::R8G8B8, true}, {F::X8R8G8B8, F::P4, false},
      {F::R5G6B5, F::X8R8G8B8, false},
  };
  for (const auto& m : missing) {
    ImageData source = OnePixel(m.source, 0x12345678);
    ImageData out = OnePixel(m.target, 0xABABABAB);
    // Read back rather than assumed to be 0xAB: for P4 the builder shifts the pattern by four
    // bits, which leaves 0xB0 in the byte.
    const std::uint32_t before = out.Data()[0];
    LogCapture log;
    EXPECT_FALSE(source.ConvertInto(&out, m.keyed, 0));
    EXPECT_EQ(out.Data()[0], before);
    EXPECT_TRUE(log.Contains("ImageData::ConvertInto missing conversion code from " +
                             std::to_string(static_cast<int>(m.source)) + " to " +
                             std::to_string(static_cast<int>(m.target))));
  }
  LogCapture log;
  EXPECT_FALSE(OnePixel(F::P8, 0).ConvertInto(nullptr, false, 0));
  EXPECT_TRUE(log.Contains("ImageData::ConvertInto no targetdata"));
  // An image without pixels is refused on either side, as the target here and as the source below.
  ImageData empty;
  EXPECT_FALSE(OnePixel(F::P8, 0).ConvertInto(&empty, false, 0));
  ImageData target = OnePixel(F::P8, 0);
  EXPECT_FALSE(empty.ConvertInto(&target, false, 0));
}

// A w x h source whose pixel (x, y) is 10 y + x, in P8.
ImageData Numbered(int w, int h) {
  ImageData image;
  image.CreateData(w, h, F::P8);
  // Read as decimal digits, a value names its row and column, which stays unique up to ten
  // columns. The 4 x 4 image used below ends at 33.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.RowPointer(y)[x] = static_cast<std::uint8_t>(10 * y + x);
  return image;
}

// The rectangle selects source pixels, and its corner maps to (0, 0) of the target. A negative
// start keeps that mapping instead of moving the rectangle: from (-1, -1), source pixel (0, 0)
// lands at (1, 1). A size of 0 x 0 takes what the source has, cut to the target, while a negative
// size takes nothing. A rectangle that ends up empty still counts as success.
TEST(ConvertInto, RectanglesAreClippedToBothImages) {
  struct Case {
    int x, y, w, h;
    int targetW, targetH;
    // The expected target, row by row; 0xFF means untouched.
    std::vector<int> expected;
  };
  // From (2, 2) the 4 x 4 source has two columns and two rows left, so only four pixels arrive.
  // 0x7FFFFFF0 + 100 exceeds the largest int, and the clipping must not wrap round there and write
  // something.
  const Case cases[] = {
      {1, 1, 2, 2, 3, 3, {11, 12, 0xFF, 21, 22, 0xFF, 0xFF, 0xFF, 0xFF}},
      {0, 0, 0, 0, 2, 2, {0, 1, 10, 11}},                                 // target smaller than the source
      {2, 2, 5, 5, 3, 3, {22, 23, 0xFF, 32, 33, 0xFF, 0xFF, 0xFF, 0xFF}},  // rectangle past the source
      {-1, -1, 3, 3, 3, 3, {0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0xFF, 10, 11}},     // negative start
      {-100000, 5, 2000000000, 2000000000, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0x7FFFFFF0, 0x7FFFFFF0, 100, 100, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0, 0, -3, -3, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  const ImageData source = Numbered(4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    // The second pass sends the same rectangles through the P8 to A8R8G8B8 conversion, with a key
    // that the black palette does not contain.
    for (bool keyed : {false, true}) {
      ImageData target;
      ASSERT_TRUE(target.CreateData(c.targetW, c.targetH, keyed ? F::A8R8G8B8 : F::P8));
      // Fills the whole block, so a pixel outside the clipped rectangle can be recognised
      // afterwards; no source index reaches 0xFF.
      std::memset(target.Data(), 0xFF, static_cast<std::size_t>(target.Pitch() * target.Height()));
      ASSERT_TRUE(source.ConvertInto(&target, keyed, 0x7F7F7F, c.x, c.y, c.w, c.h));
      for (int i = 0; i < c.targetW * c.targetH; ++i) {
        const std::uint32_t pixel = target.GetPixel(i % c.targetW, i / c.targetW);
        // The keyed pass can only tell written from untouched: every index maps to opaque black,
        // 0xFF000000, against the 0xFFFFFFFF of the fill.
        const std::uint32_t expected =
            !keyed ? c.expected[i] : (c.expected[i] == 0xFF ? 0xFFFFFFFF : 0xFF000000);  // black palette
        EXPECT_EQ(pixel, expected) << i;
      }
    }
  }
}

// Row 1 of the source holds pixels 1 to 5, high nibble first. The rectangle starts at x = 1, in
// the low half of the first byte, so reading has to begin in mid-byte and yields 2, 3, 4.
TEST(ConvertInto, PackedSourcesHonourTheRectangle) {
  ImageData source;
  ASSERT_TRUE(source.CreateData(5, 2, F::P4));
  source.RowPointer(1)[0] = 0x12;
  source.RowPointer(1)[1] = 0x34;
  source.RowPointer(1)[2] = 0x50;
  ImageData out;
  ASSERT_TRUE(out.CreateData(3, 1, F::P8));
  ASSERT_TRUE(source.ConvertInto(&out, false, 0, 1, 1, 3, 1));
  EXPECT_EQ(out.Data()[0], 2);
  EXPECT_EQ(out.Data()[1], 3);
  EXPECT_EQ(out.Data()[2], 4);
  // Same-format copies of packed images move single pixels.
  ImageData packed;
  ASSERT_TRUE(packed.CreateData(3, 1, F::P4));
  ASSERT_TRUE(source.ConvertInto(&packed, false, 0, 1, 1, 3, 1));
  // Pixels 2, 3, 4 move half a byte to the left, from 0x12 0x34 to 0x23 0x40, which copying whole
  // bytes could not give. The last nibble lies past the width and must stay 0; a copy running one
  // pixel too far would leave 0x45.
  EXPECT_EQ(packed.Data()[0], 0x23);
  EXPECT_EQ(packed.Data()[1], 0x40);
}

// ---- ConvertSelfTo

TEST(ConvertSelfTo, SameFormatKeyedOnlyForAlphaFormats) {
  // Without a key, converting to the same format leaves the bits alone. With key 0, a pixel of
  // another colour is made opaque, which sets its top bit: 0x0421 becomes 0x8421.
  ImageData a1 = OnePixel(F::A1R5G5B5, 0x0421);
  ASSERT_TRUE(a1.ConvertSelfTo(F::A1R5G5B5));
  EXPECT_EQ(a1.GetPixel(0, 0), 0x0421u);
  ASSERT_TRUE(a1.ConvertSelfTo(F::A1R5G5B5, 0, true, 0));
  EXPECT_EQ(a1.GetPixel(0, 0), 0x8421u);
  ImageData rgb = OnePixel(F::R8G8B8, 0x123456);
  // ConvertInto refuses this keyed pair, but here the call succeeds and keeps the pixel, even
  // though it equals the key: there is no alpha to clear.
  ASSERT_TRUE(rgb.ConvertSelfTo(F::R8G8B8, 0, true, 0x123456));
  EXPECT_EQ(rgb.GetPixel(0, 0), 0x123456u);
  ImageData a4 = OnePixel(F::A4R4G4B4, 0x1234);
  LogCapture log;
  // A4R4G4B4 has alpha but no keyed conversion onto itself, so this fails and the pixel must keep
  // its value.
  EXPECT_FALSE(a4.ConvertSelfTo(F::A4R4G4B4, 0, true, 0));
  EXPECT_TRUE(log.Contains("ImageData::ConvertSelfTo Unsupported Conversion 9 to 9 (1,0)."));
  EXPECT_EQ(a4.GetPixel(0, 0), 0x1234u);
}

TEST(ConvertSelfTo, ReplacesPixelsFormatAndPitch) {
  ImageData image;
  // Rows hold 9 bytes at a pitch of 12. Pixel (2, 1) sits at bytes 6 to 8 of row 1, blue first, so
  // the bytes below make 0xFF8040.
  ASSERT_TRUE(image.CreateData(3, 2, F::R8G8B8, 12));
  image.RowPointer(1)[6] = 0x40;
  image.RowPointer(1)[7] = 0x80;
  image.RowPointer(1)[8] = 0xFF;
  // The requested pitch of 16 is more than the 12 bytes a new row needs, and it is kept. The key
  // colour is stored although keying is off.
  ASSERT_TRUE(image.ConvertSelfTo(F::X8R8G8B8, 16, false, 0x010203));
  EXPECT_EQ(image.Format(), F::X8R8G8B8);
  EXPECT_EQ(image.Pitch(), 16);
  EXPECT_EQ(image.LineBytes(), 12);
  EXPECT_EQ(image.ColorKey(), 0x010203u);
  EXPECT_EQ(image.GetPixel(2, 1), 0xFFFF8040u);
  EXPECT_TRUE(image.OwnsPixels());

  // A missing conversion must not cost the image its old pixels, so format and value are checked
  // again after the failure.
  ImageData a8 = OnePixel(F::A8, 5);
  LogCapture log;
  EXPECT_FALSE(a8.ConvertSelfTo(F::A1R5G5B5));
  EXPECT_TRUE(log.Contains("ImageData::ConvertSelfTo Unsupported Conversion 8 to 2 (0,0)."));
  EXPECT_EQ(a8.Format(), F::A8);
  EXPECT_EQ(a8.GetPixel(0, 0), 5u);
}

// P4 has 16 palette entries and P8 has 256. The index passes through unchanged, so its colour
// survives only if the old entries are carried into the larger palette.
TEST(ConvertSelfTo, PackedToP8KeepsTheColours) {
  ImageData image = OnePixel(F::P4, 3);
  image.GetPalette().SetColor(3, 1, 2, 3);
  ASSERT_TRUE(image.ConvertSelfTo(F::P8));
  EXPECT_EQ(image.GetPixel(0, 0), 3u);
  ASSERT_EQ(image.GetPalette().Count(), 256u);
  EXPECT_EQ(image.GetPalette().ColorRGB(3), 0x010203u);
}

TEST(ConvertSelfTo, RectangleBecomesTheImage) {
  ImageData image = Numbered(4, 4);
  // From x = 2 a width of 5 is cut to the two columns left. Pitch 0 asks for tight rows, 2 * 4 = 8
  // bytes.
  ASSERT_TRUE(image.ConvertSelfTo(F::A8R8G8B8, 0, false, 0, 2, 1, 5, 2));
  ASSERT_EQ(image.Width(), 2);
  ASSERT_EQ(image.Height(), 2);
  EXPECT_EQ(image.Pitch(), 8);
  ImageData attached;
  std::uint8_t block[16] = {};
  ASSERT_TRUE(attached.AttachData(4, 1, 0, F::X8R8G8B8, block));
  // The converted pixels go into storage of the image's own; the block on the stack is not the
  // image's to free.
  ASSERT_TRUE(attached.ConvertSelfTo(F::R5G6B5));
  EXPECT_TRUE(attached.OwnsPixels());
}

// ---- The 128-bit converters give exactly the per-pixel results.

struct VectorPair {
  ImageFormat source, target;
};

// A pair added here needs a non-null result from the vector lookup wherever the scalar lookup
// gives one, because the test skips a pair on the scalar result alone.
const VectorPair kVectorPairs[] = {
    {F::X1R5G5B5, F::A1R5G5B5}, {F::X1R5G5B5, F::A4R4G4B4}, {F::X1R5G5B5, F::X8R8G8B8},
    {F::X1R5G5B5, F::A8R8G8B8}, {F::A1R5G5B5, F::A8R8G8B8}, {F::R5G6B5, F::X1R5G5B5},
    {F::R5G6B5, F::A1R5G5B5},   {F::X8R8G8B8, F::A1R5G5B5}, {F::A8R8G8B8, F::A1R5G5B5},
    {F::X8R8G8B8, F::X1R5G5B5}, {F::A8R8G8B8, F::X1R5G5B5}, {F::X8R8G8B8, F::R5G6B5},
    {F::A8R8G8B8, F::R5G6B5},   {F::X8R8G8B8, F::A4R4G4B4}, {F::A8R8G8B8, F::A4R4G4B4},
    {F::X8R8G8B8, F::A8R8G8B8}, {F::A8R8G8B8, F::A8R8G8B8},
};

TEST(ConvertRows, VectorRowsMatchPixelRules) {
  // Every 16-bit value, and random 32-bit values with key colours mixed in; rows of
  // odd lengths leave tails for the per-pixel path.
  constexpr int kPixels = 65536 + 13;
  // The fixed seed gives the same data on each run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  // In 555 the channels become 2, 31 and 15, packed as 2 << 10 | 31 << 5 | 15 = 0x0BEF; in 565
  // green keeps six bits, 62, giving 0x17CF. Both values occur in the 16-bit source, since it runs
  // through all of them.
  const std::uint32_t key = 0x10F878;  // 555 0x0BEF, 565 0x17CF
  std::vector<std::uint8_t> src16(kPixels * 2), src32(kPixels * 4);
  for (int i = 0; i < kPixels; ++i) {
    const std::uint32_t v16 = i < 65536 ? static_cast<std::uint32_t>(i) : random() & 0xFFFF;
    src16[i * 2] = static_cast<std::uint8_t>(v16);
    src16[i * 2 + 1] = static_cast<std::uint8_t>(v16 >> 8);
    std::uint32_t v32 = random();
    // Random colours would hardly ever hit the key. A step of five also moves the key through all
    // positions within groups of four pixels, and its top byte stays random.
    if (i % 5 == 0) v32 = (v32 & 0xFF000000) | key;
    std::memcpy(&src32[i * 4], &v32, 4);
  }
  for (const VectorPair& pair : kVectorPairs) {
    for (bool keyed : {false, true}) {
      const auto scalar = FindRowConverter(pair.source, pair.target, keyed, false);
      const auto vector = FindRowConverter(pair.source, pair.target, keyed, true);
      if (!scalar) continue;  // keyed-only pairs
      SCOPED_TRACE(testing::Message() << static_cast<int>(pair.source) << " -> " << static_cast<int>(pair.target)
                                      << (keyed ? " keyed" : ""));
      // The source is chosen by pixel size alone, so X formats get noise in their unused top bits,
      // and both converters must treat it alike.
      const std::vector<std::uint8_t>& src = pair.source == F::X8R8G8B8 || pair.source == F::A8R8G8B8 ? src32 : src16;
      const int dstBytes = pair.target == F::X8R8G8B8 || pair.target == F::A8R8G8B8 ? 4 : 2;
      const ConvertParams params(keyed, key);
      std::vector<std::uint8_t> a(kPixels * dstBytes), b(kPixels * dstBytes);
      scalar(src.data(), 0, a.data(), kPixels, params);
      vector(src.data(), 0, b.data(), kPixels, params);
      EXPECT_EQ(a, b);
      // Starting at pixel 3 shifts the source by 6 or 12 bytes, so its alignment to 16 bytes
      // differs from the first run. Output still begins at the start of the buffers; their last
      // three pixels keep the first run's values, already found equal.
      scalar(src.data(), 3, a.data(), kPixels - 3, params);
      vector(src.data(), 3, b.data(), kPixels - 3, params);
      EXPECT_EQ(a, b);
    }
  }
}

}  // namespace
