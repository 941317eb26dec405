/*
 * Tests reading and writing of BMP files by CFormatBMP. MakeBitmap assembles files byte by byte,
 * so header sizes, masks, palettes and run-length data can be chosen freely, and Decode loads them
 * from memory. Writer tests save an image, load it again and compare pixels and header fields.
 * Where the netpbm tools are installed, files are also exchanged with them, so that a mistake
 * shared by reader and writer can show up.
 */
#include "base/graphic/codecs/FormatBMP.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "tests/base/graphic/CodecTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// Takes ownership of the set that the codec returns; null means the file was refused. The name
// passed in appears in the codec's log messages.
std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatBMP codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.bmp"));
}

// A bitmap with the given header size (40, 108 or 124); masks go into the header, or
// after a 40-byte one, when compression is 3. `rows` are stored as given (padded by the caller).
std::vector<std::uint8_t> MakeBitmap(std::uint32_t headerSize, int width, int height, int bits, std::uint32_t compression,
                                     const std::vector<std::uint32_t>& masks, const std::vector<std::uint8_t>& palette,
                                     const std::vector<std::uint8_t>& rows, std::uint32_t coloursUsed = 0) {
  using CodecTest::PutU16;
  using CodecTest::PutU32;
  // With a 40-byte header, three masks of 4 bytes follow it and push the pixels back by 12. Longer
  // headers hold the masks themselves.
  const bool masksAfter = headerSize == 40 && compression == 3;
  // The pixels start after the 14-byte file header, the info header, the masks and the palette.
  // For a 40-byte header with masks and no palette that is 14 + 40 + 12 = 66.
  const std::uint32_t offset = 14 + headerSize + (masksAfter ? 12 : 0) + static_cast<std::uint32_t>(palette.size());
  std::vector<std::uint8_t> out = {'B', 'M'};
  PutU32(out, offset + static_cast<std::uint32_t>(rows.size()));
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, headerSize);
  PutU32(out, static_cast<std::uint32_t>(width));
  // A negative height marks rows stored from top to bottom. The cast keeps its bit pattern, so -2
  // is written as 0xFFFFFFFE.
  PutU32(out, static_cast<std::uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(bits));
  PutU32(out, compression);
  for (int i = 0; i < 3; ++i) PutU32(out, 0);
  PutU32(out, coloursUsed);
  PutU32(out, 0);
  std::vector<std::uint8_t> extra;
  for (std::uint32_t m : masks) PutU32(extra, m);
  // Fills a longer header up to its declared size. The masks come first in extra, so they land
  // directly after the first 40 bytes, and the remaining fields are zero.
  if (headerSize > 40) extra.resize(headerSize - 40, 0);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// The two files hold the same rows in opposite order, and only the sign of the height tells the
// reader which comes first.
TEST(BmpCodec, TopDownAndBottomUpGiveTheSameImage) {
  // 2 x 2, 24 bits: rows of 6 bytes plus 2 padding bytes.
  const std::vector<std::uint8_t> top = {1, 2, 3, 4, 5, 6, 0, 0};
  const std::vector<std::uint8_t> bottom = {7, 8, 9, 10, 11, 12, 0, 0};
  std::vector<std::uint8_t> bottomUp = bottom, topDown = top;
  bottomUp.insert(bottomUp.end(), top.begin(), top.end());
  topDown.insert(topDown.end(), bottom.begin(), bottom.end());
  auto a = Decode(MakeBitmap(40, 2, 2, 24, 0, {}, {}, bottomUp));
  auto b = Decode(MakeBitmap(40, 2, -2, 24, 0, {}, {}, topDown));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(a.get())).rgb,
            CodecTest::FromImage(*CodecTest::FirstImage(b.get())).rgb);
  // Pixels are stored as blue, green, red, so the bytes 1, 2, 3 read as 0x030201.
  EXPECT_EQ(CodecTest::RgbAt(*CodecTest::FirstImage(a.get()), 0, 0), 0x030201u);
}

struct BitFieldCase {
  const char* name;
  std::uint32_t headerSize;
  int bits;
  std::vector<std::uint32_t> masks;
  std::vector<std::uint8_t> pixel;  // one pixel, little-endian
  ImageFormat format;
  std::uint32_t rgb;
};

class BmpBitFields : public testing::TestWithParam<BitFieldCase> {};

// The row is filled up to 4 bytes because BMP rows end on a 4-byte boundary; a single 16-bit pixel
// takes only two.
TEST_P(BmpBitFields, LoadsWithTheMasksOfTheHeader) {
  const BitFieldCase& c = GetParam();
  std::vector<std::uint8_t> row = c.pixel;
  row.resize(4, 0);
  auto set = Decode(MakeBitmap(c.headerSize, 1, 1, c.bits, 3, c.masks, {}, row));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), c.format);
  EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), c.rgb);
}

// The masks decide where each colour sits. In bgra32v4 the bytes 80 30 20 10 form 0x10203080; the
// red mask picks 0x30, green 0x20 and blue 0x10, which gives 0x302010. The 16-bit cases are
// converted to X1R5G5B5, so green goes from six bits to five.
INSTANTIATE_TEST_SUITE_P(
    Masks, BmpBitFields,
    testing::Values(
        // 0xF81F in R5G6B5 is red 31, green 0, blue 31.
        BitFieldCase{"rgb565", 40, 16, {0xF800, 0x07E0, 0x001F}, {0x1F, 0xF8}, ImageFormat::X1R5G5B5, 0xFF00FF},
        BitFieldCase{"rgb565v5", 124, 16, {0xF800, 0x07E0, 0x001F, 0}, {0xE0, 0x07}, ImageFormat::X1R5G5B5, 0x00FF00},
        BitFieldCase{"bgra32v4", 108, 32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, {0x80, 0x30, 0x20, 0x10},
                     ImageFormat::X8R8G8B8, 0x302010},
        BitFieldCase{"native32v5", 124, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x30, 0x20, 0x10, 0xFF},
                     ImageFormat::X8R8G8B8, 0x102030}),
    [](const testing::TestParamInfo<BitFieldCase>& info) { return std::string(info.param.name); });

// The palette begins after the 124-byte header, at 14 + 124 = 138, and the pixels at 146. A reader
// that assumed a 40-byte header would take header fields for colours. The indices 1, 0 select blue
// and then red.
TEST(BmpCodec, V5HeaderWithPaletteFindsItsPixels) {
  const std::vector<std::uint8_t> palette = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
  auto set = Decode(MakeBitmap(124, 2, 1, 8, 0, {}, palette, {1, 0, 0, 0}, 2));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), 0x0000FFu);
  EXPECT_EQ(CodecTest::RgbAt(*image, 1, 0), 0xFF0000u);
}

TEST(BmpCodec, RunLengthEightAndFourBits) {
  // RLE8 3 x 2: bottom row "5 5 5", then an absolute group "1 2 3", end of bitmap.
  const std::vector<std::uint8_t> rle8 = {3, 5, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1};
  auto set = Decode(MakeBitmap(40, 3, 2, 8, 1, {}, std::vector<std::uint8_t>(1024, 0), rle8));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(image->RowPointer(1), image->RowPointer(1) + 3), (std::vector<std::uint8_t>{5, 5, 5}));
  EXPECT_EQ(std::vector<std::uint8_t>(image->RowPointer(0), image->RowPointer(0) + 3), (std::vector<std::uint8_t>{1, 2, 3}));
  // RLE4 4 x 1: a run of 4 alternating nibbles 0xA, 0xB past the end is cut at the row.
  const std::vector<std::uint8_t> rle4 = {6, 0xAB, 0, 1};
  // The run asks for six pixels in a row of four. Two bytes of 0xAB fill the row, and the two
  // surplus pixels must not be written past it.
  set = Decode(MakeBitmap(40, 4, 1, 4, 2, {}, std::vector<std::uint8_t>(64, 0), rle4));
  image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->RowPointer(0)[0], 0xAB);
  EXPECT_EQ(image->RowPointer(0)[1], 0xAB);
}

// The refused files have a zero width, dimensions far beyond the data, 20 bytes where four rows of
// 12 are needed, a depth of 2 bits, and a 12-byte header. In the depth case the pixel data is long
// enough, so the depth alone is the reason.
TEST(BmpCodec, RefusesHostileAndTruncatedFiles) {
  const std::vector<std::uint8_t> palette(1024, 0);
  EXPECT_EQ(Decode(MakeBitmap(40, 0, 1, 24, 0, {}, {}, {0, 0, 0, 0})), nullptr);
  EXPECT_EQ(Decode(MakeBitmap(40, 100000, 100000, 24, 0, {}, {}, {0, 0, 0, 0})), nullptr);
  EXPECT_EQ(Decode(MakeBitmap(40, 4, 4, 24, 0, {}, {}, std::vector<std::uint8_t>(20, 0))), nullptr);
  EXPECT_EQ(Decode(MakeBitmap(40, 4, 4, 2, 0, {}, {}, std::vector<std::uint8_t>(16, 0))), nullptr);
  EXPECT_EQ(Decode(MakeBitmap(12, 4, 4, 24, 0, {}, {}, std::vector<std::uint8_t>(64, 0))), nullptr);
  // Run-length data without its end-of-bitmap escape.
  EXPECT_EQ(Decode(MakeBitmap(40, 3, 2, 8, 1, {}, palette, {3, 5, 0, 0})), nullptr);
  // A huge RLE8 image whose data is only an end-of-bitmap escape decodes within the budget.
  EXPECT_NE(Decode(MakeBitmap(40, 16384, 1, 8, 1, {}, palette, {0, 1})), nullptr);
}

TEST(BmpCodec, ShortInfoHeaderIsRefusedForItsSize) {
  // A 12-byte core header (16-bit width, height, planes, bits) and one 24-bit pixel row:
  // the bytes at the place of a 40-byte header's bit count are pixel bytes "61".
  using CodecTest::PutU16;
  using CodecTest::PutU32;
  std::vector<std::uint8_t> file = {'B', 'M'};
  PutU32(file, 14 + 12 + 4);
  PutU32(file, 0);
  PutU32(file, 14 + 12);
  // The size field alone distinguishes this header. Its width and height are 16-bit values, so the
  // later fields lie at other places than in the 40-byte layout.
  PutU32(file, 12);
  PutU16(file, 1);
  PutU16(file, 1);
  PutU16(file, 1);
  PutU16(file, 24);
  file.insert(file.end(), {'6', '1', 'x', 0});
  LogCapture log;
  EXPECT_EQ(Decode(file), nullptr);
  log.ExpectLogged("CFormatBMP: test.bmp: info header shorter than 40 bytes");
  // Looking for a message that must be absent proves something only where log capture works.
  if (LogCapture::kAvailable) {
    EXPECT_FALSE(log.Contains("biBitCount")) << "a short header's bit count is not read";
  }
}

struct WriteCase {
  const char* name;
  ImageFormat format;
  int colours;
};

class BmpWriter : public testing::TestWithParam<WriteCase> {};

// A width of 13 leaves rows that need filler bytes in each of these formats except X8R8G8B8: 39
// bytes become 40 at 24 bits, and 13 become 16 at 8 bits.
TEST_P(BmpWriter, RoundTripsThroughReaderAndBmptopnm) {
  const WriteCase& c = GetParam();
  const Picture picture = CodecTest::MakePicture(13, 7, c.colours);
  std::unique_ptr<ImageData> image(CodecTest::ToImage(picture, c.format, c.colours));
  ASSERT_NE(image, nullptr);
  const std::string path = CodecTest::ScratchFolder("w") + "x.bmp";
  CFormatBMP codec;
  ASSERT_TRUE(codec.Save(path.c_str(), image.get(), nullptr));
  std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::FirstImage(set.get())->Format(), c.format);
  // Compares with the pixels of the converted image and not with the source picture, because
  // X1R5G5B5 cannot hold the full colour values.
  const Picture expected = CodecTest::FromImage(*image);
  EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, expected.rgb);
  const auto bytes = CodecTest::ReadBytes(path);
  // Offset 46 holds the number of palette colours and offset 10 the start of the pixels. Each
  // colour takes 4 bytes, so 40 colours place the pixels at 54 + 160 = 214.
  const std::uint32_t colours = bytes[46] | bytes[47] << 8;
  const std::uint32_t offset = bytes[10] | bytes[11] << 8;
  EXPECT_EQ(offset, 54 + 4 * colours);
  EXPECT_EQ(bytes[2] | bytes[3] << 8 | bytes[4] << 16, static_cast<int>(bytes.size()));
  // Without the tool the test ends here, with the checks above already done.
  if (!CodecTest::HaveTool("bmptopnm")) return;
  ASSERT_TRUE(CodecTest::Run("bmptopnm " + path + " > " + path + ".pnm"));
  // Both pictures go through the same reduction, so rounding differences when five-bit colours are
  // widened do not matter.
  EXPECT_EQ(CodecTest::Quantize5(CodecTest::ReadPnm(path + ".pnm")).rgb, CodecTest::Quantize5(expected).rgb);
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpWriter,
                         testing::Values(WriteCase{"P8", ImageFormat::P8, 40}, WriteCase{"P4", ImageFormat::P4, 16},
                                         WriteCase{"P1", ImageFormat::P1, 2},
                                         WriteCase{"X1R5G5B5", ImageFormat::X1R5G5B5, 0},
                                         WriteCase{"R8G8B8", ImageFormat::R8G8B8, 0},
                                         WriteCase{"X8R8G8B8", ImageFormat::X8R8G8B8, 0}),
                         [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

// A P8 image may have fewer than 256 colours. With 16 the file takes 54 bytes of headers, 64 of
// palette and one row of 3 pixels filled up to 4.
TEST(BmpCodec, WriterStoresTheColoursItWrites) {
  ImageData image;
  ASSERT_TRUE(image.CreateData(3, 1, ImageFormat::P8));
  image.GetPalette().Create(16);
  const std::string path = CodecTest::ScratchFolder("w") + "x.bmp";
  CFormatBMP codec;
  ASSERT_TRUE(codec.Save(path.c_str(), &image, nullptr));
  const auto bytes = CodecTest::ReadBytes(path);
  EXPECT_EQ(bytes[46], 16);
  EXPECT_EQ(bytes.size(), 54u + 64 + 4);
  std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_FALSE(codec.CanSave(nullptr));
  ImageData argb;
  // The format with alpha is refused, although the X8R8G8B8 one of the same size can be written.
  argb.CreateData(1, 1, ImageFormat::A8R8G8B8);
  EXPECT_FALSE(codec.CanSave(&argb));
}

struct ToolCase {
  const char* name;
  const char* options;
  int colours;
};

class BmpFromNetpbm : public testing::TestWithParam<ToolCase> {};

// The file comes from a foreign writer, so the reader is not just tested against its own output.
// The result must equal the source picture exactly, since none of these depths loses colours here.
// A width of 17 makes filler bytes necessary at each depth.
TEST_P(BmpFromNetpbm, DecodesLikeTheSource) {
  REQUIRE_TOOL("ppmtobmp");
  const ToolCase& c = GetParam();
  const std::string folder = CodecTest::ScratchFolder("t");
  const Picture picture = CodecTest::MakePicture(17, 9, c.colours);
  ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", picture));
  ASSERT_TRUE(CodecTest::Run(std::string("ppmtobmp ") + c.options + " " + folder + "in.ppm > " + folder + "x.bmp"));
  CFormatBMP codec;
  EXPECT_TRUE(codec.IsFileOfType((folder + "x.bmp").c_str()));
  std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.bmp").c_str()));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, picture.rgb);
}

// The colour counts fit the palettes of their depths: 100 of 256, 12 of 16 and 2 of 2. The 24-bit
// case has no palette and passes 0, as the direct-colour formats above do.
INSTANTIATE_TEST_SUITE_P(Depths, BmpFromNetpbm,
                         testing::Values(ToolCase{"bpp24", "-bpp=24", 0}, ToolCase{"bpp8", "-bpp=8", 100},
                                         ToolCase{"bpp4", "-bpp=4", 12}, ToolCase{"bpp1", "-bpp=1", 2}),
                         [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Graphic
