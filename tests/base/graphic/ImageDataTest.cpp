/*
 * Pins down how an image stores its pixels: row length, pitch, palette size, ownership of the
 * block and the raw value read at a position. Images are built either with storage of their own or
 * around a caller's block; both routes must refuse the same sizes, and only owned storage may be
 * released. Copies must give the same pixels even where the row layout differs. Positions outside
 * the image are defined too, and fall back to the start of the block.
 */
#include "base/graphic/ImageData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::DepthOfFormat;
using Qor::Graphic::FormatFromDepth;
using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

// The pitch is the requested one, with 0 for tight rows, and expectedPitch is what the image must
// settle on. lineBytes counts only the bytes that carry pixels.
struct LayoutCase {
  ImageFormat format;
  int width;
  int pitch;
  int lineBytes;
  int expectedPitch;
  std::uint32_t paletteEntries;
};

// Packed rows round up to whole bytes: 9 pixels in P1, 5 in P2 and 3 in P4 take 2 bytes each,
// while 4 in P2 fit exactly into 1. The R8G8B8 case has 30 bytes of pixels inside a requested
// pitch of 32.
TEST(ImageData, CreateDataLaysOutRowsPerFormat) {
  const LayoutCase cases[] = {
      {ImageFormat::P8, 5, 0, 5, 5, 256},          {ImageFormat::A1R5G5B5, 5, 0, 10, 10, 0},
      {ImageFormat::X1R5G5B5, 5, 0, 10, 10, 0},    {ImageFormat::R5G6B5, 5, 0, 10, 10, 0},
      {ImageFormat::R8G8B8, 10, 32, 30, 32, 0},    {ImageFormat::X8R8G8B8, 5, 0, 20, 20, 0},
      {ImageFormat::A8R8G8B8, 5, 0, 20, 20, 0},    {ImageFormat::A8, 5, 0, 5, 5, 0},
      {ImageFormat::A4R4G4B4, 5, 0, 10, 10, 0},    {ImageFormat::P4, 3, 0, 2, 2, 16},
      {ImageFormat::P1, 9, 0, 2, 2, 2},            {ImageFormat::P2, 5, 0, 2, 2, 4},
      {ImageFormat::P2, 4, 0, 1, 1, 4},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    ImageData image;
    ASSERT_TRUE(image.CreateData(c.width, 2, c.format, c.pitch));
    EXPECT_EQ(image.LineBytes(), c.lineBytes);
    EXPECT_EQ(image.Pitch(), c.expectedPitch);
    EXPECT_EQ(image.GetPalette().Count(), c.paletteEntries);
    EXPECT_TRUE(image.OwnsPixels());
    // Runs over the pitch, not the line bytes, so padding between rows must be zeroed as well.
    for (int i = 0; i < 2 * image.Pitch(); ++i) ASSERT_EQ(image.Data()[i], 0);
  }
}

TEST(ImageData, RefusesSizesBeyondTheBudgetOrBelowTheLine) {
  struct Refused {
    int width, height, pitch;
    ImageFormat format;
  };
  // 16385 squared is 268468225, just above 16384 squared. A width of 0x7FFFFFFF at four bytes per
  // pixel gives 8589934588 line bytes. The last case has few pixels, and only its huge pitch makes
  // it too large.
  const Refused cases[] = {
      {16385, 16385, 0, ImageFormat::P8},        // too many pixels
      {0x7FFFFFFF, 1, 0, ImageFormat::X8R8G8B8},  // line bytes beyond 32 bits
      {-1, 4, 0, ImageFormat::P8},
      {4, -1, 0, ImageFormat::P8},
      {10, 10, 29, ImageFormat::R8G8B8},       // pitch shorter than a row
      {10, 16384 * 16, 0x7FFFFFFF, ImageFormat::P8},  // bytes beyond the budget
  };
  for (const Refused& c : cases) {
    ImageData image;
    LogCapture log;
    EXPECT_FALSE(image.CreateData(c.width, c.height, c.format, c.pitch));
    EXPECT_EQ(image.Data(), nullptr);
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_TRUE(log.Contains("refused size"));
    // Far smaller than the sizes claimed: it only supplies a non-null address, since the call has
    // to refuse. Pitch comes before format here, the reverse of CreateData.
    std::uint8_t block[4] = {};
    EXPECT_FALSE(image.AttachData(c.width, c.height, c.pitch, c.format, block));
    EXPECT_EQ(image.Data(), nullptr);
  }
  // One column and one row less than the first refused case is accepted. At four bytes per pixel
  // this would be 1 GiB, and attaching a null block avoids allocating it.
  ImageData largest;
  EXPECT_TRUE(largest.AttachData(16384, 16384, 0, ImageFormat::A8R8G8B8, nullptr));
}

TEST(ImageData, AttachedPixelsAreNeverFreed) {
  std::vector<std::uint8_t> block(64, 0xAB);
  {
    ImageData image;
    ASSERT_TRUE(image.AttachData(4, 4, 0, ImageFormat::A8R8G8B8, block.data()));
    EXPECT_FALSE(image.OwnsPixels());
    EXPECT_EQ(image.Pitch(), 16);
    // The attached pointer must simply be dropped when owned storage replaces it. Attaching again
    // below does the reverse and has to release the owned pixels; the scope then ends with an
    // attached block in place, so the destructor is covered too.
    ASSERT_TRUE(image.CreateData(2, 2, ImageFormat::P8));  // ASan reports a bad free here otherwise
    EXPECT_TRUE(image.OwnsPixels());
    ASSERT_TRUE(image.AttachData(4, 4, 16, ImageFormat::A8R8G8B8, block.data()));
  }
  EXPECT_EQ(block[0], 0xAB);
}

TEST(ImageData, CopyGetsTightPitchAndKeepsPaletteAndKey) {
  ImageData source;
  ASSERT_TRUE(source.CreateData(10, 3, ImageFormat::R8G8B8, 32));
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 30; ++i) source.RowPointer(y)[i] = static_cast<std::uint8_t>(y * 30 + i);
  source.SetColorKey(0x123456);
  source.SetHasColorKey(true);
  source.GetPalette().Create(3);
  source.GetPalette().SetColor(2, 1, 2, 3);

  const ImageData copy(source);
  // The two padding bytes of each source row are not carried over. The blocks therefore differ in
  // layout, and the pixels below are compared by position.
  EXPECT_EQ(copy.Pitch(), 30);
  EXPECT_EQ(copy.ColorKey(), 0x123456u);
  EXPECT_TRUE(copy.HasColorKey());
  ASSERT_EQ(copy.GetPalette().Count(), 3u);
  EXPECT_EQ(copy.GetPalette().ColorRGB(2), 0x010203u);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(copy.GetPixel(x, y), source.GetPixel(x, y));

  ImageData assigned;
  assigned = copy;
  // Self-assignment must not release the pixels before copying from them.
  assigned = assigned;
  EXPECT_EQ(assigned.GetPixel(9, 2), source.GetPixel(9, 2));
}

TEST(ImageData, PixelAddressingAndRawValues) {
  ImageData image;
  ASSERT_TRUE(image.CreateData(4, 3, ImageFormat::R8G8B8, 16));
  std::uint8_t* row1 = image.RowPointer(1);
  // Rows advance by the pitch of 16, not by the 12 bytes of pixels.
  EXPECT_EQ(row1 - image.Data(), 16);
  row1[3] = 0x11;
  row1[4] = 0x22;
  row1[5] = 0x33;
  EXPECT_EQ(image.GetPixel(1, 1), 0x332211u);
  image.Data()[0] = 1;
  image.Data()[1] = 2;
  image.Data()[2] = 3;
  // Outside the image: the first pixel of the block.
  EXPECT_EQ(image.GetPixel(-1, 0), 1u + 2u * 256 + 3u * 65536);
  EXPECT_EQ(image.GetPixel(4, 0), 0x030201u);
  // Rows 0 to 2 exist; row 3 falls back to the first one.
  EXPECT_EQ(image.RowPointer(3), image.Data());

  ImageData packed;
  ASSERT_TRUE(packed.CreateData(9, 2, ImageFormat::P1));
  // Nine one-bit pixels need two bytes, so row 1 starts at byte 2, and pixel 8 opens the second
  // byte of its row: 2 + 8 / 8 = 3.
  EXPECT_EQ(packed.PixelPointer(8, 1) - packed.Data(), 3);
  ImageData nibbles;
  ASSERT_TRUE(nibbles.CreateData(5, 1, ImageFormat::P4));
  EXPECT_EQ(nibbles.PixelPointer(3, 0) - nibbles.Data(), 1);
  LogCapture log;
  // The block is all zero anyway, so the log line is what shows that the format was refused rather
  // than read.
  EXPECT_EQ(nibbles.GetPixel(0, 0), 0u);
  EXPECT_TRUE(log.Contains("ImageData::GetPixel unsupported format 11"));
}

// Bytes count up from 1, so the result shows how many were read and in which order. The X formats
// return their unused bits too: X8R8G8B8 keeps the top byte 0x04. The second pixel holds further
// numbers, which would show if a read ran too wide.
TEST(ImageData, GetPixelReadsEachWidth) {
  struct Case {
    ImageFormat format;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {ImageFormat::P8, 0x01},          {ImageFormat::A8, 0x01},
      {ImageFormat::A1R5G5B5, 0x0201},  {ImageFormat::R5G6B5, 0x0201},
      {ImageFormat::A4R4G4B4, 0x0201},  {ImageFormat::X1R5G5B5, 0x0201},
      {ImageFormat::R8G8B8, 0x030201},  {ImageFormat::A8R8G8B8, 0x04030201},
      {ImageFormat::X8R8G8B8, 0x04030201},
  };
  for (const Case& c : cases) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(2, 1, c.format));
    for (int i = 0; i < image.LineBytes(); ++i) image.Data()[i] = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(image.GetPixel(0, 0), c.expected) << static_cast<int>(c.format);
  }
}

TEST(ImageData, DepthTables) {
  EXPECT_EQ(FormatFromDepth(16), ImageFormat::R5G6B5);
  EXPECT_EQ(FormatFromDepth(15), ImageFormat::X1R5G5B5);
  EXPECT_EQ(FormatFromDepth(32), ImageFormat::X8R8G8B8);
  EXPECT_EQ(FormatFromDepth(2), ImageFormat::P2);
  EXPECT_EQ(FormatFromDepth(12), ImageFormat::None);
  // The two lookups are not inverses: depth 15 leads to X1R5G5B5, which leads back to its storage
  // size of 16, while BitsPerPixel reports 15.
  EXPECT_EQ(DepthOfFormat(ImageFormat::X1R5G5B5), 16);
  ImageData image;
  ASSERT_TRUE(image.CreateData(1, 1, ImageFormat::X1R5G5B5));
  EXPECT_EQ(image.BitsPerPixel(), 15);
  EXPECT_EQ(DepthOfFormat(ImageFormat::A2R10G10B10), 0);
  EXPECT_EQ(DepthOfFormat(static_cast<ImageFormat>(10)), 0);
}

}  // namespace
