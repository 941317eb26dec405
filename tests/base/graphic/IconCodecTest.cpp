/*
 * Checks icon reading and writing, including the transparency mask that comes with each picture.
 * IconFile builds a one-image icon whose directory entry and bitmap header can disagree, and
 * Decode returns its image set or null on refusal. The later tests save and reload a picture with
 * and without a mask, then read icons made by a netpbm tool. In the decoded mask 0 means
 * transparent and 255 opaque.
 */
#include "base/graphic/codecs/FormatIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// A one-image icon: directory entry (colour count, bit count) and a header of `bits`
// with colour rows and AND rows of `rowBytes` and `maskBytes` each.
std::vector<std::uint8_t> IconFile(int colourCount, int entryBits, int width, int height, int bits, int paletteEntries,
                                   int rowBytes, int maskBytes, std::uint8_t maskFill) {
  std::vector<std::uint8_t> out = {0, 0, 1, 0, 1, 0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height),
                                   static_cast<std::uint8_t>(colourCount), 0, 0, 0};
  CodecTest::PutU16(out, static_cast<unsigned>(entryBits));
  CodecTest::PutU32(out, 0);
  // The pixel header follows the 6-byte file header and the 16-byte directory entry, hence offset
  // 22.
  CodecTest::PutU32(out, 22);
  // The bitmap header gives twice the height, because it counts the colour rows and the AND rows
  // together.
  for (std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(2 * height)})
    CodecTest::PutU32(out, v);
  CodecTest::PutU16(out, 1);
  CodecTest::PutU16(out, static_cast<unsigned>(bits));
  // 16 bytes of the header are written by now, and 24 zero bytes complete the 40.
  out.resize(out.size() + 24, 0);
  // Palette entries are stored blue first, so entry i becomes the colour 0x0000ii.
  for (int i = 0; i < paletteEntries; ++i) out.insert(out.end(), {static_cast<std::uint8_t>(i), 0, 0, 0});
  // Callers pass row sizes already padded to 4 bytes. Each row starts with its own value, 0x01
  // then 0x11, which shows whether the rows are put in the right order.
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < rowBytes; ++i) out.push_back(static_cast<std::uint8_t>(y * 16 + i + 1));
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < maskBytes; ++i) out.push_back(maskFill);
  return out;
}

std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatIcon codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.ico"));
}

TEST(IconCodec, SixteenColoursAndMask) {
  // 8 x 2, 4 bits (colour count 16 wins over the bit count 8), AND bits 0x80: first column transparent.
  auto set = Decode(IconFile(16, 8, 8, 2, 4, 16, 4, 4, 0x80));
  const ImageData* image = CodecTest::FirstImage(set.get());
  const ImageData* mask = CodecTest::FirstMask(set.get());
  ASSERT_TRUE(image && mask);
  EXPECT_EQ(image->Format(), ImageFormat::P8);
  // At 4 bits the high half of a byte is the left pixel, so 0x01 gives 0 and then 1.
  EXPECT_EQ(image->RowPointer(1)[0], 0);  // bottom row first: byte 0x01
  EXPECT_EQ(image->RowPointer(1)[1], 1);
  EXPECT_EQ(image->GetPalette().ColorRGB(3), 0x000003u);
  // The file defines 16 entries; the ones past them read as white.
  EXPECT_EQ(image->GetPalette().ColorRGB(255), 0xFFFFFFu);
  EXPECT_EQ(mask->RowPointer(0)[0], 0);
  EXPECT_EQ(mask->RowPointer(0)[1], 255);
}

TEST(IconCodec, DepthsFromTheHeader) {
  // Colour count and entry bits are both 0, so the depth comes from the header. Two 24-bit pixels
  // take 6 bytes, padded to 8.
  auto set = Decode(IconFile(0, 0, 2, 2, 24, 0, 8, 4, 0));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::FirstImage(set.get())->Format(), ImageFormat::R8G8B8);
  // Two 32-bit pixels fill 8 bytes exactly, so it is the depth that is refused and not the size.
  EXPECT_EQ(Decode(IconFile(0, 0, 2, 2, 32, 0, 8, 4, 0)), nullptr);   // unsupported depth
  EXPECT_EQ(Decode(IconFile(0, 32, 2, 2, 32, 0, 8, 4, 0)), nullptr);  // unsupported entry
  auto cut = IconFile(0, 8, 32, 32, 8, 256, 32, 4, 0);
  // The AND rows take 32 * 4 = 128 bytes at the end, so this cuts into the mask while the colour
  // rows stay whole.
  cut.resize(cut.size() - 10);
  EXPECT_EQ(Decode(cut), nullptr);
}

TEST(IconCodec, WriterRoundTripsWithAndWithoutMask) {
  const std::string folder = CodecTest::ScratchFolder("w");
  std::unique_ptr<ImageData> image(CodecTest::ToImage(CodecTest::MakePicture(13, 11, 30), ImageFormat::P8, 30));
  ImageData mask;
  ASSERT_TRUE(mask.CreateData(13, 11, ImageFormat::P8));
  std::fill(mask.Data(), mask.Data() + mask.Pitch() * mask.Height(), 255);
  mask.RowPointer(4)[9] = 0;
  CFormatIcon codec;
  const std::string path = folder + "x.ico";
  // Both passes write to the same path, so the second save has to replace the first file.
  for (const ImageData* m : {static_cast<const ImageData*>(nullptr), static_cast<const ImageData*>(&mask)}) {
    ASSERT_TRUE(codec.Save(path.c_str(), image.get(), const_cast<ImageData*>(m)));
    EXPECT_TRUE(codec.IsFileOfType(path.c_str()));
    std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
    ASSERT_TRUE(CodecTest::FirstImage(set.get()) && CodecTest::FirstMask(set.get()));
    const ImageData& back = *CodecTest::FirstImage(set.get());
    const ImageData& backMask = *CodecTest::FirstMask(set.get());
    // Saving without a mask gives a fully opaque one on reading.
    EXPECT_EQ(backMask.RowPointer(4)[9], m ? 0 : 255);
    EXPECT_EQ(backMask.RowPointer(4)[8], 255);
    // A transparent pixel loses its colour on the way and comes back as index 0.
    EXPECT_EQ(back.RowPointer(4)[9], m ? 0 : image->RowPointer(4)[9]);
    EXPECT_EQ(CodecTest::RgbAt(back, 3, 7), CodecTest::RgbAt(*image, 3, 7));
  }
  ImageData small;
  small.CreateData(2, 2, ImageFormat::P8);
  // A 2 x 2 mask doesn't fit the 13 x 11 image, so the save fails.
  EXPECT_FALSE(codec.Save(path.c_str(), image.get(), &small));
  EXPECT_FALSE(codec.IsFileOfType((folder + "missing.ico").c_str()));
}

TEST(IconCodec, DecodesNetpbmIcons) {
  REQUIRE_TOOL("ppmtowinicon");
  const std::string folder = CodecTest::ScratchFolder("t");
  // 12 colours fit a 16-entry palette, while 200 need a 256-entry one.
  for (int colours : {12, 200}) {
    const Picture picture = CodecTest::MakePicture(16, 16, colours);
    ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", picture));
    ASSERT_TRUE(CodecTest::Run("ppmtowinicon " + folder + "in.ppm > " + folder + "x.ico"));
    CFormatIcon codec;
    std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.ico").c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr) << colours;
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, picture.rgb) << colours;
  }
}

}  // namespace
}  // namespace Qor::Graphic
