/*
 * Feeds hand-made pixel buffers to the screenshot encoder and compares the resulting file bytes,
 * with no device or window involved. Surface() wraps a byte vector as the encoder's input; the
 * encoder answers with a complete file in memory, an 18-byte header followed by three bytes per
 * pixel, or with an empty vector when it cannot convert the format. The last test covers where a
 * screenshot name leads on disk.
 */
#include "renderer_d3d9/device/ScreenshotFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/io/Path.h"

namespace {

using Qor::Graphic::ImageFormat;
using Vellor::EncodeScreenshotTga;
using Vellor::SurfacePixels;

// The result borrows the vector's memory, so the vector must outlive the encoding. The pitch is
// the distance in bytes between rows and may exceed the width times the pixel size.
SurfacePixels Surface(const std::vector<std::uint8_t>& bytes, int pitch, int width, int height, ImageFormat format) {
  SurfacePixels pixels;
  pixels.bits = bytes.data();
  pixels.pitch = pitch;
  pixels.width = width;
  pixels.height = height;
  pixels.format = format;
  return pixels;
}

TEST(ScreenshotFile, HeaderAndSizeOfAnX8R8G8B8BackBuffer) {
  std::vector<std::uint8_t> bytes(800 * 600 * 4, 0);
  const std::vector<std::uint8_t> file = EncodeScreenshotTga(Surface(bytes, 3200, 800, 600, ImageFormat::X8R8G8B8));
  ASSERT_EQ(file.size(), 18u + 1440000u);
  const std::vector<std::uint8_t> header(file.begin(), file.begin() + 18);
  // Two-byte fields are little-endian: 0x58, 0x02 is 600, for the y origin and again for the
  // height, and 0x20, 0x03 is the width, 800.
  const std::vector<std::uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x58, 0x02, 0x20, 0x03, 0x58, 0x02, 24, 0};
  EXPECT_EQ(header, expected);
}

TEST(ScreenshotFile, SixteenBitPixelsWidenToEightBitChannels) {
  struct Case {
    ImageFormat format;
    std::uint16_t pixel;
    std::uint8_t blue, green, red;
  } cases[] = {
      {ImageFormat::R5G6B5, 0xFFFF, 255, 255, 255},
      {ImageFormat::R5G6B5, 0x0020, 0, 4, 0},
      {ImageFormat::R5G6B5, 0xF800, 0, 0, 255},
      {ImageFormat::R5G6B5, 0x001F, 255, 0, 0},
      {ImageFormat::X1R5G5B5, 0x7C00, 0, 0, 255},
      {ImageFormat::X1R5G5B5, 0x03E0, 0, 255, 0},
      {ImageFormat::X1R5G5B5, 0x8001, 8, 0, 0},  // the top bit is not a channel
  };
  // A channel is scaled by 255 over its maximum: green 1 of 63 in 0x0020 gives 4, blue 1 of 31 in
  // 0x8001 gives 8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pixel);
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(c.pixel & 0xFF), static_cast<std::uint8_t>(c.pixel >> 8)};
    const std::vector<std::uint8_t> file = EncodeScreenshotTga(Surface(bytes, 2, 1, 1, c.format));
    ASSERT_EQ(file.size(), 21u);
    EXPECT_EQ(file[18], c.blue);
    EXPECT_EQ(file[19], c.green);
    EXPECT_EQ(file[20], c.red);
  }
}

TEST(ScreenshotFile, RowsGoBottomUpAndThePitchIsHonoured) {
  // Two rows of two X8R8G8B8 pixels, each row padded to 12 bytes.
  std::vector<std::uint8_t> bytes = {1, 2, 3, 0xAA, 4, 5, 6, 0xAA, 9, 9, 9, 9,
                                     7, 8, 9, 0xAA, 10, 11, 12, 0xAA, 9, 9, 9, 9};
  const std::vector<std::uint8_t> file = EncodeScreenshotTga(Surface(bytes, 12, 2, 2, ImageFormat::X8R8G8B8));
  const std::vector<std::uint8_t> pixels(file.begin() + 18, file.end());
  // The second row, from byte 12 on, comes first, and neither the fourth byte of a pixel nor the
  // padding reaches the file.
  const std::vector<std::uint8_t> expected = {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6};
  EXPECT_EQ(pixels, expected);
}

TEST(ScreenshotFile, FormatsWithoutAConversionGiveNoFile) {
  std::vector<std::uint8_t> bytes(16, 0);
  for (ImageFormat format : {ImageFormat::A2R10G10B10, ImageFormat::R8G8B8, ImageFormat::P8, ImageFormat::None}) {
    EXPECT_TRUE(EncodeScreenshotTga(Surface(bytes, 8, 2, 2, format)).empty());
    EXPECT_FALSE(Vellor::WriteScreenshotTga("never-written.tga", Surface(bytes, 8, 2, 2, format)));
  }
}

TEST(ScreenshotFile, RelativeNamesGoToTheProgramFolder) {
  EXPECT_EQ(Vellor::ScreenshotPath("shot1.tga"), Qor::PathAppend(Qor::ProgramFolder(), "shot1.tga", "\\/"));
  EXPECT_EQ(Vellor::ScreenshotPath("C:\\x\\shot1.tga"), "C:\\x\\shot1.tga");
  EXPECT_EQ(Vellor::ScreenshotPath("/tmp/shot1.tga"), "/tmp/shot1.tga");
}

}  // namespace
