/*
 * Checks the IGF and BTN image codecs against files built byte by byte, in memory or in scratch
 * folders. IGF input comes from a small builder whose bytes go straight to the decoder, so a test
 * can state a bad kind, depth or length directly. The writer tests go the other way: pixels are
 * saved, the raw file bytes are inspected, and the file is loaded again. Sets returned by the
 * codecs belong to the caller and go into a unique_ptr at once; an image pointer taken from a set
 * is valid only while that set lives.
 */
#include "base/graphic/codecs/FormatBTN.h"
#include "base/graphic/codecs/FormatIGF.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

// Writes a 14-byte header (kind, bits, a 32-bit count of 1, 16-bit width and height, a 32-bit
// zero), then pixelBytes bytes numbered from 1. The count is not checked against width and height,
// which lets the refusal cases ask for too few pixels.
std::vector<std::uint8_t> IgfFile(int kind, int bits, int width, int height, std::size_t pixelBytes) {
  std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(bits)};
  CodecTest::PutU32(out, 1);
  CodecTest::PutU16(out, static_cast<unsigned>(width));
  CodecTest::PutU16(out, static_cast<unsigned>(height));
  CodecTest::PutU32(out, 0);
  for (std::size_t i = 0; i < pixelBytes; ++i) out.push_back(static_cast<std::uint8_t>(i + 1));
  return out;
}

std::unique_ptr<ImageSet> DecodeIgf(const std::vector<std::uint8_t>& bytes) {
  CFormatIGF codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.igf"));
}

TEST(IgfCodec, KindsAndDepths) {
  // 2 bits, 5 x 2: rows of 2 bytes.
  auto set = DecodeIgf(IgfFile(1, 2, 5, 2, 4));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::P2);
  // The pixel bytes are 1, 2 for row 0 and 3, 4 for row 1, so a 4 here shows that five 2-bit
  // pixels took two bytes per row.
  EXPECT_EQ(image->RowPointer(1)[1], 4);
  // Kind 7: extra block of 3 bytes, a zero byte, then the palette.
  auto bytes = IgfFile(7, 8, 1, 1, 1);
  CodecTest::PutU32(bytes, 3);
  bytes.insert(bytes.end(), {9, 9, 9, 0});
  for (int i = 0; i < 256; ++i) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i), 2, 3});
  set = DecodeIgf(bytes);
  // The assignment above freed the first set, so the image pointer must be fetched again before it
  // is used.
  image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetPalette().Count(), 256u);
  // Palette entries are stored red first: entry 200 is written as 200, 2, 3 and reads back as
  // 0xC80203.
  EXPECT_EQ(image->GetPalette().ColorRGB(200), 0xC80203u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Four by four pixels of 32 bits need 64 bytes and get 60. The kind 6 file has one pixel byte
  // and 99 bytes left for its palette, where 256 entries of three bytes need 768.
  const Case refused[] = {
      {"12 bits", IgfFile(1, 12, 1, 1, 4)},
      {"kind 3", IgfFile(3, 8, 1, 1, 1)},
      {"pixels cut short", IgfFile(1, 32, 4, 4, 60)},
      {"palette cut short", IgfFile(6, 8, 1, 1, 100)},
      {"no size", IgfFile(1, 8, 0, 4, 0)},
  };
  for (const Case& c : refused) EXPECT_EQ(DecodeIgf(c.bytes), nullptr) << c.what;
}

TEST(IgfCodec, WriterRoundTrips) {
  const std::string folder = CodecTest::ScratchFolder("w");
  CFormatIGF codec;
  for (ImageFormat format : {ImageFormat::P8, ImageFormat::X1R5G5B5, ImageFormat::R5G6B5, ImageFormat::R8G8B8,
                             ImageFormat::A8R8G8B8}) {
    ImageData image;
    ASSERT_TRUE(image.CreateData(7, 3, format));
    // Rows differ by 31 at the same column, so a swapped or shifted row fails the comparison. The
    // largest value is 2 * 31 + 27 = 89, which fits a byte.
    for (int y = 0; y < 3; ++y)
      for (int i = 0; i < image.LineBytes(); ++i) image.RowPointer(y)[i] = static_cast<std::uint8_t>(y * 31 + i);
    if (format == ImageFormat::P8) image.GetPalette().SetColor(5, 1, 2, 3);
    const std::string path = folder + "x.igf";
    ASSERT_TRUE(codec.Save(path.c_str(), &image, nullptr));
    EXPECT_TRUE(codec.IsFileOfType(path.c_str()));
    EXPECT_EQ(CodecTest::ReadBytes(path)[0], format == ImageFormat::P8 ? 6 : 1);
    std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
    const ImageData* back = CodecTest::FirstImage(set.get());
    ASSERT_NE(back, nullptr);
    // The alpha format comes back as X8R8G8B8, yet the comparison below still expects the fourth
    // byte of each pixel unchanged.
    EXPECT_EQ(back->Format(), format == ImageFormat::A8R8G8B8 ? ImageFormat::X8R8G8B8 : format);
    for (int y = 0; y < 3; ++y)
      EXPECT_EQ(std::memcmp(back->RowPointer(y), image.RowPointer(y), static_cast<std::size_t>(image.LineBytes())), 0);
    EXPECT_EQ(back->GetPalette().ColorRGB(5), format == ImageFormat::P8 ? 0x010203u : 0u);
  }
  // The reader takes only names ending in "igf".
  ASSERT_TRUE(CodecTest::WriteBytes(folder + "y.bmp", CodecTest::ReadBytes(folder + "x.igf")));
  EXPECT_TRUE(codec.IsFileOfType((folder + "y.bmp").c_str()));
  EXPECT_EQ(std::unique_ptr<ImageSet>(codec.LoadSet((folder + "y.bmp").c_str())), nullptr);
}

TEST(IgfCodec, SetsOfSeveralFramesBecomeAnimations) {
  ImageSet set;
  for (std::uint32_t delay : {100u, 250u}) {
    // The set takes over the raw pointer; nothing here deletes it.
    auto* image = new ImageData;
    image->CreateData(2, 2, ImageFormat::R8G8B8);
    set.AddFrame(image, nullptr)->delay = delay;
  }
  const std::string path = CodecTest::ScratchFolder("a") + "x.igf";
  CFormatIGF codec;
  ASSERT_TRUE(codec.SaveSet(path.c_str(), &set));
  const auto bytes = CodecTest::ReadBytes(path);
  ASSERT_GT(bytes.size(), 18u);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(bytes[2], 2);  // frame count
  float first = 0;
  std::memcpy(&first, &bytes[10], 4);
  // Delays are given in milliseconds and written as float seconds, so 100 becomes 0.1.
  EXPECT_FLOAT_EQ(first, 0.1f);
  EXPECT_FALSE(codec.SaveSet(path.c_str(), nullptr));
}

TEST(BtnCodec, BuiltInPaletteAndRoundTrip) {
  const std::string folder = CodecTest::ScratchFolder("b");
  // Width 2 and height 1 as little-endian 16-bit values, then one palette index per pixel.
  ASSERT_TRUE(CodecTest::WriteBytes(folder + "x.btn", {2, 0, 1, 0, 1, 2}));
  CFormatBTN codec;
  // Only x.btn was written, so on a case-sensitive file system this passes by the name alone.
  EXPECT_TRUE(codec.IsFileOfType((folder + "x.BTN").c_str()));
  std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.btn").c_str()));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->RowPointer(0)[1], 2);
  EXPECT_EQ(image->GetPalette().ColorRGB(1), 0x0000A8u);
  EXPECT_EQ(image->GetPalette().ColorRGB(2), 0x00A800u);
  EXPECT_EQ(image->GetPalette().ColorRGB(15), 0xFCFCFCu);
  ASSERT_TRUE(codec.Save((folder + "y.btn").c_str(), const_cast<ImageData*>(image), nullptr));
  EXPECT_EQ(CodecTest::ReadBytes(folder + "y.btn"), (std::vector<std::uint8_t>{2, 0, 1, 0, 1, 2}));
  // The header asks for 200 x 200 = 40000 indices with a single byte behind it.
  ASSERT_TRUE(CodecTest::WriteBytes(folder + "cut.btn", {200, 0, 200, 0, 1}));
  EXPECT_EQ(std::unique_ptr<ImageSet>(codec.LoadSet((folder + "cut.btn").c_str())), nullptr);
  EXPECT_EQ(std::unique_ptr<ImageSet>(codec.LoadSet((folder + "x.bmp").c_str())), nullptr);
}

}  // namespace
}  // namespace Qor::Graphic
