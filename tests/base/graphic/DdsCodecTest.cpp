/*
 * Checks the DDS reader with files built in memory. DdsFile lays out signature, header and pixels,
 * Decode hands them to a fresh codec, and a null set means the file was refused. The last test
 * checks that saving is turned down as well.
 */
#include "base/graphic/codecs/FormatDDS.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

std::vector<std::uint8_t> DdsFile(std::uint32_t width, std::uint32_t height, std::uint32_t flags, std::uint32_t fourCC,
                                  std::uint32_t redMask, std::uint32_t alphaMask, std::size_t pixelBytes) {
  std::vector<std::uint8_t> out = {'D', 'D', 'S', ' '};
  // 31 words of 4 bytes give the 124 header bytes, so the pixels start at byte 128 of the file.
  std::vector<std::uint32_t> words(31, 0);
  words[0] = 124;
  words[2] = height;
  words[3] = width;
  words[18] = 32;
  words[19] = flags;
  words[20] = fourCC;
  words[22] = redMask;
  words[25] = alphaMask;
  for (std::uint32_t w : words) CodecTest::PutU32(out, w);
  for (std::size_t i = 0; i < pixelBytes; ++i) out.push_back(static_cast<std::uint8_t>(i));
  return out;
}

std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatDDS codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.dds"));
}

TEST(DdsCodec, ReadsUncompressedArgbOnly) {
  auto set = Decode(DdsFile(64, 32, 0x41, 0, 0x00FF0000, 0xFF000000, 8192));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::A8R8G8B8);
  EXPECT_EQ(image->Width(), 64);
  // Row 31 starts at 31 * 256 = 7936, so this is pixel byte 8191, the last one, filled with 8191
  // mod 256 = 255.
  EXPECT_EQ(image->RowPointer(31)[255], 255);
  EXPECT_EQ(Decode(DdsFile(4, 4, 0x4, 0x31545844, 0, 0, 64)), nullptr);  // "DXT1"
  EXPECT_EQ(Decode(DdsFile(4, 4, 0x40, 0, 0x0000FF00, 0, 64)), nullptr);
  // 64 x 32 pixels of 4 bytes need 8192 bytes, so 8000 leave the last row short.
  EXPECT_EQ(Decode(DdsFile(64, 32, 0x41, 0, 0x00FF0000, 0xFF000000, 8000)), nullptr);
  EXPECT_EQ(Decode(DdsFile(70000, 70000, 0x41, 0, 0x00FF0000, 0xFF000000, 16)), nullptr);
}

TEST(DdsCodec, CannotWrite) {
  CFormatDDS codec;
  ImageData image;
  image.CreateData(1, 1, ImageFormat::A8R8G8B8);
  EXPECT_FALSE(codec.CanSave(&image));
  const std::string path = CodecTest::ScratchFolder("w") + "x.dds";
  EXPECT_FALSE(codec.Save(path.c_str(), &image, nullptr));
  EXPECT_TRUE(CodecTest::ReadBytes(path).empty());
}

}  // namespace
}  // namespace Qor::Graphic
