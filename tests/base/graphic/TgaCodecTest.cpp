/*
 * Checks the TGA reader and writer on row order, run-length packets, colour maps, file recognition
 * and alpha. Small files are assembled from TgaHeader plus pixel bytes and decoded from memory,
 * which makes the expected pixels easy to work out by hand. The writer is tested by saving an
 * image, loading it again and, where the tool exists, letting tgatoppm read the same file. A
 * refused file shows as a null set and a refused save as false.
 */
#include "base/graphic/codecs/FormatTGA.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// Builds the 18 header bytes with no identification field, so a colour map or the pixels follow at
// once. Entry size is 24 bits when a map is present and 0 otherwise. Multi-byte fields go through
// the PutU16 and PutU32 helpers.
std::vector<std::uint8_t> TgaHeader(int type, int width, int height, int depth, int descriptor, int mapType = 0,
                                    int mapFirst = 0, int mapLength = 0) {
  std::vector<std::uint8_t> out = {0, static_cast<std::uint8_t>(mapType), static_cast<std::uint8_t>(type)};
  CodecTest::PutU16(out, static_cast<unsigned>(mapFirst));
  CodecTest::PutU16(out, static_cast<unsigned>(mapLength));
  out.push_back(mapLength ? 24 : 0);
  CodecTest::PutU32(out, 0);
  CodecTest::PutU16(out, static_cast<unsigned>(width));
  CodecTest::PutU16(out, static_cast<unsigned>(height));
  out.push_back(static_cast<std::uint8_t>(depth));
  out.push_back(static_cast<std::uint8_t>(descriptor));
  return out;
}

std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatTGA codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.tga"));
}

TEST(TgaCodec, BottomUpFileAndRunsAcrossRows) {
  // 24 bits, 2 x 2, descriptor 0: the first stored row is the bottom one.
  auto bytes = TgaHeader(2, 2, 2, 24, 0);
  // The stored pixels are 1, 2 and then 3, 4. With the bottom row first, 1 ends up at (0, 1) and 3
  // at (0, 0).
  for (std::uint8_t v : {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}) bytes.push_back(v);
  auto set = Decode(bytes);
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::RgbAt(*CodecTest::FirstImage(set.get()), 0, 1), 0x010101u);
  EXPECT_EQ(CodecTest::RgbAt(*CodecTest::FirstImage(set.get()), 0, 0), 0x030303u);
  // Type 10, 16 bits, 3 x 2 top-first: a run of 5 then a literal of 1.
  bytes = TgaHeader(10, 3, 2, 16, 0x20);
  // 84 is a run of 4 + 1 pixels of 001F, blue. It fills row 0 and two pixels of row 1, so a
  // decoder that ends runs at the row would go wrong. 00 then announces one literal, 03E0, green,
  // for the last pixel.
  for (std::uint8_t v : {0x84, 0x1F, 0x00, 0x00, 0xE0, 0x03}) bytes.push_back(v);
  set = Decode(bytes);
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::X1R5G5B5);
  EXPECT_EQ(CodecTest::RgbAt(*image, 1, 1), 0x0000FFu);
  EXPECT_EQ(CodecTest::RgbAt(*image, 2, 1), 0x00FF00u);
}

TEST(TgaCodec, GreyRampAndPartialColourMap) {
  auto bytes = TgaHeader(3, 1, 1, 8, 0);
  bytes.push_back(77);
  auto set = Decode(bytes);
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::RgbAt(*CodecTest::FirstImage(set.get()), 0, 0), 0x4D4D4Du);
  // The map holds 16 entries numbered from 16. Pixel value 20 is therefore entry 4 of the file,
  // whose blue byte comes first, giving 000004. Index 15 lies before the map and stays black.
  bytes = TgaHeader(1, 1, 1, 8, 0, 1, 16, 16);
  for (int i = 0; i < 16; ++i) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i), 0, 0});
  bytes.push_back(20);
  set = Decode(bytes);
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), 0x000004u);
  EXPECT_EQ(image->GetPalette().ColorRGB(15), 0u);
}

TEST(TgaCodec, RefusesBadDepthsAndTruncatedFiles) {
  EXPECT_EQ(Decode(TgaHeader(2, 1, 1, 12, 0)), nullptr);
  EXPECT_EQ(Decode({0, 0, 2}), nullptr);
  EXPECT_EQ(Decode(TgaHeader(2, 4, 4, 32, 0)), nullptr);
  // The header claims 60000 x 60000 x 4 bytes, about 14 GB, with no data behind it.
  EXPECT_EQ(Decode(TgaHeader(10, 60000, 60000, 32, 0)), nullptr);
  // Colour map entries of 255 bits are read past, not into a fixed four-byte entry.
  auto wideMap = TgaHeader(1, 1, 1, 8, 0, 1, 0, 2);
  // Byte 7 is the entry size in bits. 255 bits round up to 32 bytes, so two entries and one pixel
  // byte make 2 x 32 + 1.
  wideMap[7] = 255;
  wideMap.resize(wideMap.size() + 2 * 32 + 1, 0x11);
  EXPECT_NE(Decode(wideMap), nullptr);
  auto runs = TgaHeader(10, 4, 4, 8, 0);
  // The single packet yields 4 of the 16 pixels, and then the data ends.
  runs.insert(runs.end(), {0x83, 1});
  EXPECT_EQ(Decode(runs), nullptr);
}

TEST(TgaCodec, RecognisesFooterOrName) {
  const std::string folder = CodecTest::ScratchFolder("n");
  std::vector<std::uint8_t> footer(26, 0);
  const char text[] = "TRUEVISION-XFILE";
  // The signature sits after the first 8 of the 26 footer bytes. Found there, it outweighs a
  // foreign name such as a.bmp.
  std::copy(text, text + 16, footer.begin() + 8);
  CodecTest::WriteBytes(folder + "a.bmp", footer);
  CodecTest::WriteBytes(folder + "b.TGA", {1, 2, 3});
  CodecTest::WriteBytes(folder + "c.bmp", {1, 2, 3});
  CFormatTGA codec;
  EXPECT_TRUE(codec.IsFileOfType((folder + "a.bmp").c_str()));
  EXPECT_TRUE(codec.IsFileOfType((folder + "b.TGA").c_str()));
  EXPECT_FALSE(codec.IsFileOfType((folder + "c.bmp").c_str()));
  // A matching name is not enough when the file does not exist.
  EXPECT_FALSE(codec.IsFileOfType((folder + "missing.tga").c_str()));
}

// readBack differs from format where the file cannot tell two layouts apart: X8R8G8B8 is stored
// with 32 bits and returns as A8R8G8B8.
struct WriteCase {
  const char* name;
  ImageFormat format;
  int colours;
  ImageFormat readBack;
};

class TgaWriter : public testing::TestWithParam<WriteCase> {};

TEST_P(TgaWriter, RoundTripsThroughReaderAndTgatoppm) {
  const WriteCase& c = GetParam();
  const Picture picture = CodecTest::MakePicture(11, 5, c.colours);
  std::unique_ptr<ImageData> tight(CodecTest::ToImage(picture, c.format, c.colours));
  // The writer must go through the pitch: give the image wider rows than its pixels.
  ImageData image;
  // The extra 8 bytes a row would end up in the file if the writer copied the image as one block
  // instead of row by row.
  ASSERT_TRUE(image.CreateData(tight->Width(), tight->Height(), c.format, tight->LineBytes() + 8));
  for (int y = 0; y < image.Height(); ++y)
    std::copy(tight->RowPointer(y), tight->RowPointer(y) + tight->LineBytes(), image.RowPointer(y));
  // The pixels of an indexed image are only indexes, so without this copy the colours would not
  // match the source.
  image.GetPalette() = tight->GetPalette();
  const std::string path = CodecTest::ScratchFolder("w") + "x.tga";
  CFormatTGA codec;
  ASSERT_TRUE(codec.Save(path.c_str(), &image, nullptr));
  std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::FirstImage(set.get())->Format(), c.readBack);
  const Picture expected = CodecTest::FromImage(*tight);
  EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, expected.rgb);
  if (!CodecTest::HaveTool("tgatoppm")) return;
  ASSERT_TRUE(CodecTest::Run("tgatoppm " + path + " > " + path + ".ppm"));
  // Both sides go through the same reduction, so this comparison is looser than the exact one
  // above it.
  EXPECT_EQ(CodecTest::Quantize5(CodecTest::ReadPnm(path + ".ppm")).rgb, CodecTest::Quantize5(expected).rgb);
}

// The name of a case is used as the test name and must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Formats, TgaWriter,
                         testing::Values(WriteCase{"P8", ImageFormat::P8, 30, ImageFormat::P8},
                                         WriteCase{"X1R5G5B5", ImageFormat::X1R5G5B5, 0, ImageFormat::X1R5G5B5},
                                         WriteCase{"R8G8B8", ImageFormat::R8G8B8, 0, ImageFormat::R8G8B8},
                                         WriteCase{"X8R8G8B8", ImageFormat::X8R8G8B8, 0, ImageFormat::A8R8G8B8},
                                         WriteCase{"A8R8G8B8", ImageFormat::A8R8G8B8, 0, ImageFormat::A8R8G8B8}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(TgaCodec, MaskBecomesAlpha) {
  std::unique_ptr<ImageData> image(CodecTest::ToImage(CodecTest::MakePicture(3, 2), ImageFormat::R8G8B8));
  ImageData mask;
  ASSERT_TRUE(mask.CreateData(3, 2, ImageFormat::P8));
  // One mask pixel, (2, 1), is marked, so a swapped or flipped mask would put the value in the
  // wrong place.
  mask.RowPointer(1)[2] = 200;
  const std::string path = CodecTest::ScratchFolder("m") + "x.tga";
  CFormatTGA codec;
  ImageData* nothing = nullptr;
  ASSERT_TRUE(codec.Save(path.c_str(), image.get(), &mask));
  std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
  const ImageData* back = CodecTest::FirstImage(set.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Format(), ImageFormat::A8R8G8B8);
  // A pixel has 4 bytes with alpha last, so x = 2 is found at 4 x 2 + 3 = 11.
  EXPECT_EQ(back->RowPointer(1)[4 * 2 + 3], 200);
  EXPECT_EQ(back->RowPointer(0)[3], 0);
  // A mask of 1 x 1 does not match the 3 x 2 image, and the save must be refused rather than read
  // past the mask.
  ImageData small;
  small.CreateData(1, 1, ImageFormat::P8);
  EXPECT_FALSE(codec.Save(path.c_str(), image.get(), &small));
  EXPECT_FALSE(codec.CanSave(nothing));
}

TEST(TgaCodec, DecodesNetpbmFiles) {
  REQUIRE_TOOL("pamtotga");
  const std::string folder = CodecTest::ScratchFolder("t");
  struct Case {
    const char* options;
    int colours;
  };
  // The four option sets cover mapped and direct colour, each with and without -norle, which turns
  // run-length packets off. Mapped cases use few colours so that they fit a colour map.
  for (const Case& c : {Case{"-cmap", 20}, Case{"-rgb", 0}, Case{"-rgb -norle", 0}, Case{"-cmap -norle", 7}}) {
    const Picture picture = CodecTest::MakePicture(19, 6, c.colours);
    ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", picture));
    ASSERT_TRUE(CodecTest::Run(std::string("pamtotga ") + c.options + " " + folder + "in.ppm > " + folder + "x.tga"));
    CFormatTGA codec;
    std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.tga").c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr) << c.options;
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, picture.rgb) << c.options;
  }
}

}  // namespace
}  // namespace Qor::Graphic
