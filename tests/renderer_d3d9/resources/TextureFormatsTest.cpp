// The texture format tables, the power-of-two sizes and the format fall-backs.

#include <gtest/gtest.h>

#include "renderer_d3d9/resources/CDX9Texture.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::ImageFormat;

// Supported pairs are checked in both directions, then the one-way entries, then the failure
// answers.
TEST(TextureFormats, TablesMapBothWays) {
  const struct {
    ImageFormat format;
    std::uint32_t d3d;
  } pairs[] = {{ImageFormat::P8, 41},       {ImageFormat::A1R5G5B5, 25}, {ImageFormat::X1R5G5B5, 24},
               {ImageFormat::R5G6B5, 23},   {ImageFormat::R8G8B8, 20},   {ImageFormat::X8R8G8B8, 22},
               {ImageFormat::A8R8G8B8, 21}, {ImageFormat::A8, 28},       {ImageFormat::A4R4G4B4, 26}};
  // Looking each pair up both ways shows that neither direction maps two of these formats to the
  // same answer.
  for (const auto& pair : pairs) {
    EXPECT_EQ(Vellor::D3DFormatOf(pair.format), pair.d3d);
    EXPECT_EQ(Vellor::ImageFormatOfD3D(pair.d3d), pair.format);
  }
  EXPECT_EQ(Vellor::ImageFormatOfD3D(31), ImageFormat::A2B10G10R10);
  EXPECT_EQ(Vellor::ImageFormatOfD3D(35), ImageFormat::A2R10G10B10);
  // Capturing starts after the successful lookups, ahead of the two that must log a message.
  LogCapture log;
  EXPECT_EQ(Vellor::D3DFormatOf(ImageFormat::A2R10G10B10), 0u);  // only Direct3D to image
  log.ExpectLogged("CDX9RenderClass::MapFormat Unsupported format 15");
  EXPECT_EQ(Vellor::ImageFormatOfD3D(77), ImageFormat::None);
  log.ExpectLogged("CDX9RenderClass::MapFormat Unsupported D3D format 77");
}

TEST(TextureFormats, PowersOfTwoAndFallbacks) {
  // Each row is an input and its expected answer. Zero gives 1, and exact powers stay as they are.
  // Above 0x80000000 no larger power fits in 32 bits, so 0x80000001 comes back unchanged.
  const std::uint32_t sizes[][2] = {{0, 1},     {1, 1},     {3, 4},           {100, 128},
                                    {128, 128}, {257, 512}, {0x80000000u, 0x80000000u}, {0x80000001u, 0x80000001u}};
  for (const auto& size : sizes) EXPECT_EQ(Vellor::PowerOfTwoAtLeast(size[0]), size[1]) << size[0];
  EXPECT_EQ(Vellor::FallbackFormat(ImageFormat::R8G8B8), ImageFormat::X8R8G8B8);
  EXPECT_EQ(Vellor::FallbackFormat(ImageFormat::X1R5G5B5), ImageFormat::R5G6B5);
  // None says that there is no format left to try.
  EXPECT_EQ(Vellor::FallbackFormat(ImageFormat::P8), ImageFormat::None);
}

}  // namespace
