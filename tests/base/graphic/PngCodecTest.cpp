/*
 * Checks which in-memory format the PNG reader picks for a given file layout, and that colours and
 * transparency survive. One parameterised test writes a picture, converts it with pnmtopng and
 * compares the decoded image and mask with the source. Further tests build files directly with
 * libpng, which gives known bytes in known places without outside tools. Transparency is returned
 * as a separate mask image in the set, so tests look at the first image and the first mask side by
 * side. The codec reads PNG but refuses to save it.
 */
#include "base/graphic/codecs/FormatPNG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"

#include <png.h>

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores. The last two fields are the expected result.
struct PngCase {
  const char* name;
  Picture picture;
  bool grey;
  std::string options;   // for pnmtopng; "ALPHA" is replaced by the alpha file
  std::string filter;    // a netpbm command the input goes through first, or empty
  ImageFormat format;
  bool hasMask;
};

// Repeats the levels across the picture. Multiplying by 0x010101 copies a level into the three
// channels: 85 (0x55) becomes 0x555555. The list must not be empty, because its size is used as a
// divisor.
Picture Levels(int width, int height, std::vector<std::uint32_t> levels) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int i = 0; i < width * height; ++i) p.rgb.push_back(levels[static_cast<std::size_t>(i) % levels.size()] * 0x010101u);
  return p;
}

class PngFromNetpbm : public testing::TestWithParam<PngCase> {};

TEST_P(PngFromNetpbm, DecodesLikeTheSource) {
  REQUIRE_TOOL("pnmtopng");
  const PngCase& c = GetParam();
  const std::string folder = CodecTest::ScratchFolder("p");
  const std::string input = folder + (c.grey ? "in.pgm" : "in.ppm");
  ASSERT_TRUE(CodecTest::WritePnm(input, c.picture, c.grey));
  // The alpha picture is written for each case, though only options containing ALPHA refer to it.
  // It has the same dimensions as the source so that the mask can be compared pixel by pixel.
  const Picture alpha = CodecTest::MakePicture(c.picture.width, c.picture.height);
  ASSERT_TRUE(CodecTest::WritePnm(folder + "alpha.pgm", alpha, true));
  std::string options = c.options;
  // 5 is the length of the word ALPHA. The word is replaced at its first occurrence only.
  if (options.find("ALPHA") != std::string::npos) options.replace(options.find("ALPHA"), 5, folder + "alpha.pgm");
  // The <( ) form feeds the filter's output to pnmtopng as if it were a file. It is a bash
  // feature, hence the explicit bash -c below, and the command must not contain single quotes of
  // its own.
  const std::string source = c.filter.empty() ? input : "<(" + c.filter + " " + input + ")";
  ASSERT_TRUE(CodecTest::Run("bash -c 'pnmtopng " + options + " " + source + " > " + folder + "x.png'"));

  CFormatPNG codec;
  std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.png").c_str()));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), c.format);
  EXPECT_EQ(CodecTest::FromImage(*image).rgb, c.picture.rgb);
  const ImageData* mask = CodecTest::FirstMask(set.get());
  // Presence has to agree in both directions: an opaque picture must not come back with a mask.
  // The mask values are compared only where an alpha file was supplied.
  ASSERT_EQ(mask != nullptr, c.hasMask);
  if (mask && c.options.find("ALPHA") != std::string::npos) {
    for (int y = 0; y < mask->Height(); ++y)
      for (int x = 0; x < mask->Width(); ++x) ASSERT_EQ(mask->RowPointer(y)[x], alpha.At(x, y) & 255) << x << "," << y;
  }
}

// The cases fix how depth follows content. Levels 0, 85, 170 and 255 are the four steps of a 2-bit
// grey and stay P2, and 12 colours fit 4 bits. At 16 bits a value v is stored as 257 x v, so
// cutting back to 8 bits is exact. Adding transparency widens the result: a palette picture
// becomes A8R8G8B8 and a 2-bit grey becomes P8, each with a mask.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PngFromNetpbm,
    testing::Values(
        PngCase{"rgb", CodecTest::MakePicture(40, 30), false, "", "", ImageFormat::R8G8B8, false},
        PngCase{"rgb16", CodecTest::MakePicture(40, 30), false, "", "pamdepth 65535", ImageFormat::R8G8B8, false},
        PngCase{"grey2", Levels(7, 3, {0, 85, 170, 255}), true, "", "", ImageFormat::P2, false},
        PngCase{"palette", CodecTest::MakePicture(9, 5, 12), false, "", "", ImageFormat::P4, false},
        PngCase{"rgba", CodecTest::MakePicture(40, 30), false, "-alpha=ALPHA", "", ImageFormat::A8R8G8B8, true},
        PngCase{"greyAlpha", Levels(40, 30, {0, 3, 9, 77, 130, 201, 255, 14, 90}), true, "-alpha=ALPHA -force", "",
                ImageFormat::P8, true},
        PngCase{"paletteTransparent", CodecTest::MakePicture(9, 5, 12), false, "-transparent=rgb:ff/00/00", "",
                ImageFormat::A8R8G8B8, true},
        PngCase{"greyTransparent", Levels(7, 3, {0, 85, 170, 255}), true, "-transparent=rgb:55/55/55", "",
                ImageFormat::P8, true}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(PngCodec, RefusesTruncatedAndForeignData) {
  REQUIRE_TOOL("pnmtopng");
  const std::string folder = CodecTest::ScratchFolder("t");
  ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", CodecTest::MakePicture(64, 64)));
  ASSERT_TRUE(CodecTest::Run("pnmtopng " + folder + "in.ppm > " + folder + "x.png"));
  auto bytes = CodecTest::ReadBytes(folder + "x.png");
  CFormatPNG codec;
  // The signature takes 8 bytes and the header chunk 25, so 40 ends inside the chunk after the
  // header, 8 leaves the bare signature and 3 not even that.
  for (std::size_t keep : {bytes.size() / 2, std::size_t{40}, std::size_t{8}, std::size_t{3}}) {
    std::unique_ptr<ImageSet> set(codec.LoadSetFromMemory(bytes.data(), keep, "cut.png"));
    EXPECT_EQ(set, nullptr) << keep;
  }
  // Done after the loop because it spoils the shared buffer: the file is complete except for its
  // signature.
  bytes[0] = 'X';
  EXPECT_EQ(std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "bad.png")), nullptr);
}

// libpng calls this for each piece of output. The pointer is the vector given to png_set_write_fn,
// so that vector must live until writing has ended.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// A PNG made with libpng's writer from rows of `rowBytes` bytes (row y, byte i = y * 40 + i).
std::vector<std::uint8_t> WritePng(int width, int height, int depth, int colourType, std::size_t rowBytes) {
  // rowBytes has to cover a packed row, since libpng reads that much from it: 3 RGBA pixels need
  // 12 bytes, and 9 pixels of 2 bits are 18 bits, so 3 bytes.
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(rowBytes);
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(y * 40 + i);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngCodec, RgbaAndPackedGreyFromLibpng) {
  CFormatPNG codec;
  const auto rgba = WritePng(3, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, 12);
  std::unique_ptr<ImageSet> set(codec.LoadSetFromMemory(rgba.data(), rgba.size(), "rgba.png"));
  const ImageData* image = CodecTest::FirstImage(set.get());
  const ImageData* mask = CodecTest::FirstMask(set.get());
  ASSERT_TRUE(image && mask);
  EXPECT_EQ(image->Format(), ImageFormat::A8R8G8B8);
  EXPECT_EQ(CodecTest::RgbAt(*image, 1, 1), 0x2C2D2Eu);  // bytes 44, 45, 46 are R, G, B
  // Pixel 1 of row 1 starts at byte 4, with value 40 + 4 = 44. Its fourth byte, 47, is the alpha
  // and lands in the mask.
  EXPECT_EQ(mask->RowPointer(1)[1], 47);
  const auto grey = WritePng(9, 2, 2, PNG_COLOR_TYPE_GRAY, 3);
  // The reset frees the first set, so the image pointer must be fetched again and the old mask
  // pointer is no longer valid.
  set.reset(codec.LoadSetFromMemory(grey.data(), grey.size(), "grey.png"));
  image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::P2);
  // The packed byte is kept as it was written, 40 + 1, with no spreading to one byte a pixel. The
  // palette supplies the greys: level 1 of 3 is 85, or 0x55.
  EXPECT_EQ(image->RowPointer(1)[1], 41);
  EXPECT_EQ(image->GetPalette().ColorRGB(1), 0x555555u);
  EXPECT_EQ(image->GetPalette().ColorRGB(2), 0xAAAAAAu);
}

TEST(PngCodec, NamesAndSaving) {
  CFormatPNG codec;
  EXPECT_TRUE(codec.IsFileOfType("a/b.PNG"));
  // The last ending decides, whatever comes before it.
  EXPECT_FALSE(codec.IsFileOfType("a/b.png.bak"));
  EXPECT_EQ(codec.LoadSet("missing.bmp"), nullptr);
  ImageData image;
  image.CreateData(1, 1, ImageFormat::R8G8B8);
  EXPECT_FALSE(codec.CanSave(&image));
  EXPECT_FALSE(codec.Save("x.png", &image, nullptr));
}

}  // namespace
}  // namespace Qor::Graphic
