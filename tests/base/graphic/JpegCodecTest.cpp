/*
 * Checks the JPEG reader against pictures made in three ways: by libjpeg's compressor, by
 * hand-assembled progressive bytes, and by the netpbm tools. The helpers return whole files in
 * memory, and Decode hands them to the codec with a separate length, so one buffer serves for both
 * complete and cut-off input. A refusal shows as a null set. Decoded pixels are judged by format,
 * by equal channels, or by exact comparison with another decoder, since JPEG loses detail and the
 * source picture cannot serve as reference.
 */
#include "base/graphic/codecs/FormatJPG.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/base/graphic/CodecTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Qor::Graphic {
namespace {

// The size is passed apart from the vector so that a test can offer a prefix of the bytes. It must
// not exceed bytes.size(). The caller owns the returned set.
std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  CFormatJPG codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), size, "test.jpg"));
}

// A small JPEG made with libjpeg's compressor in the given colour space.
std::vector<std::uint8_t> Compress(J_COLOR_SPACE space, int components, int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the output itself and may replace it as it grows. The
  // pointer and size are final after jpeg_finish_compress, and the memory stays the caller's to
  // free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on in_color_space, so that field has to be set first.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
  for (int y = 0; y < height; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<JSAMPLE>((i * 7 + y * 5) & 255);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return bytes;
}

// A grey progressive picture of the given size with one DC scan: one bit for each block,
// as small as Huffman-coded data of a whole picture gets.
std::vector<std::uint8_t> ProgressiveDcOnly(int width, int height) {
  // A segment length counts its own two bytes: 67 is 2 for the length, 1 for the table number and
  // 64 for the values added next.
  std::vector<std::uint8_t> out = {0xFF, 0xD8, 0xFF, 0xDB, 0, 67, 0};
  out.insert(out.end(), 64, 1);
  const std::uint8_t frame[] = {0xFF, 0xC2, 0, 11, 8, static_cast<std::uint8_t>(height >> 8),
                                static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                                static_cast<std::uint8_t>(width), 1, 1, 0x11, 0};
  out.insert(out.end(), std::begin(frame), std::end(frame));
  const std::uint8_t table[] = {0xFF, 0xC4, 0, 20, 0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  out.insert(out.end(), std::begin(table), std::end(table));
  const std::uint8_t scan[] = {0xFF, 0xDA, 0, 8, 1, 1, 0x00, 0, 0, 0};
  out.insert(out.end(), std::begin(scan), std::end(scan));
  // Partial blocks at the edges count as whole ones. 64 x 48 gives 8 x 6 = 48 blocks, and at one
  // bit a block that is 6 bytes; 16384 x 16384 gives 2048 x 2048 blocks in 512 KB.
  const std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>((height + 7) / 8);
  out.insert(out.end(), (blocks + 7) / 8, 0);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

// A progressive picture needs its coefficients kept until the last scan, so the cost follows the
// declared size and not the file length.
TEST(JpegCodec, ProgressivePicturesWithinTheDecoderMemoryLoad) {
  const auto small = ProgressiveDcOnly(64, 48);
  const std::unique_ptr<ImageSet> set = Decode(small, small.size());
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 64);
  EXPECT_EQ(image->Height(), 48);
  // 4M blocks of coefficients take 512 MB: past the decoder's memory, refused at once.
  const auto huge = ProgressiveDcOnly(16384, 16384);
  LogCapture log;
  EXPECT_EQ(Decode(huge, huge.size()), nullptr);
  log.ExpectLogged("CFormatJPG: test.jpg: picture needs more than the decoder's memory");
}

TEST(JpegCodec, GreyBecomesEqualChannels) {
  const auto bytes = Compress(JCS_GRAYSCALE, 1, 16, 8);
  auto set = Decode(bytes, bytes.size());
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::R8G8B8);
  for (int x = 0; x < 16; ++x) {
    const std::uint8_t* p = image->RowPointer(3) + 3 * x;
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
  }
}

TEST(JpegCodec, RefusesCmykTruncatedAndForeignData) {
  const auto cmyk = Compress(JCS_CMYK, 4, 8, 8);
  EXPECT_EQ(Decode(cmyk, cmyk.size()), nullptr);
  const auto rgb = Compress(JCS_RGB, 3, 64, 64);
  // The complete file has to load first, or the null results for the shortened copies would prove
  // nothing.
  ASSERT_NE(Decode(rgb, rgb.size()), nullptr);
  // libjpeg's own data sources cover a premature end with a made-up end marker and only warn. The
  // codec has to turn that case into a refusal, down to 2 bytes (just the start marker) and an
  // empty input.
  for (std::size_t keep : {rgb.size() / 2, std::size_t{300}, std::size_t{2}, std::size_t{0}})
    EXPECT_EQ(Decode(rgb, keep), nullptr) << keep;
  std::vector<std::uint8_t> noise(500, 0x5A);
  EXPECT_EQ(Decode(noise, noise.size()), nullptr);
}

TEST(JpegCodec, MatchesJpegtopnm) {
  REQUIRE_TOOL("pnmtojpeg");
  const std::string folder = CodecTest::ScratchFolder("j");
  for (bool grey : {false, true}) {
    const std::string input = folder + (grey ? "in.pgm" : "in.ppm");
    // Neither 37 nor 21 is a multiple of 8, so the right and bottom blocks are partly outside the
    // picture and must be cropped.
    ASSERT_TRUE(CodecTest::WritePnm(input, CodecTest::MakePicture(37, 21), grey));
    ASSERT_TRUE(CodecTest::Run("pnmtojpeg " + input + " > " + folder + "x.jpg"));
    ASSERT_TRUE(CodecTest::Run("jpegtopnm " + folder + "x.jpg > " + folder + "ref.pnm"));
    CFormatJPG codec;
    std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.jpg").c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
    // The match is exact, so the codec has to decode and widen colours with the same rounding as
    // jpegtopnm.
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, CodecTest::ReadPnm(folder + "ref.pnm").rgb);
  }
}

TEST(JpegCodec, NamesAndSaving) {
  CFormatJPG codec;
  EXPECT_TRUE(codec.IsFileOfType("x.JPEG"));
  EXPECT_TRUE(codec.IsFileOfType("x.jpg"));
  // The ending is compared without regard to case, but it needs its dot and must be one of the
  // known spellings.
  EXPECT_FALSE(codec.IsFileOfType("x.jpe"));
  EXPECT_FALSE(codec.IsFileOfType("jpg"));
  ImageData image;
  image.CreateData(1, 1, ImageFormat::R8G8B8);
  EXPECT_FALSE(codec.Save("x.jpg", &image, nullptr));
}

}  // namespace
}  // namespace Qor::Graphic
