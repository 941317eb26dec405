/*
 * Checks the PCX reader and writer, first on hand-built bytes and then against the netpbm tools.
 * PcxHeader supplies the fixed 128-byte header, to which a test appends run-length data and, where
 * wanted, a trailing palette. Encode and Decode pass through memory, while the round trips use
 * real files so that the path-based calls are covered too. Comparing with an outside program
 * matters because a mistake shared by the reader and writer would cancel out in a round trip.
 */
#include "base/graphic/codecs/FormatPCX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// Both limits are inclusive: the width is xMax - xMin + 1, so 10 to 13 means 4 pixels. The top row
// limit stays 0, which is why the bottom one is height - 1. Fields not set here remain zero.
std::vector<std::uint8_t> PcxHeader(int xMin, int xMax, int height, int planes, int bytesPerLine) {
  std::vector<std::uint8_t> h(128, 0);
  h[0] = 10;
  h[3] = 8;
  // Stores a 16-bit value low byte first at a fixed header offset.
  auto put = [&](int at, int v) {
    h[at] = static_cast<std::uint8_t>(v);
    h[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  put(4, xMin);
  put(8, xMax);
  put(10, height - 1);
  h[65] = static_cast<std::uint8_t>(planes);
  put(66, bytesPerLine);
  return h;
}

std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatPCX codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.pcx"));
}

std::vector<std::uint8_t> Encode(const ImageData& image) {
  CFormatPCX codec;
  MemoryStream stream;
  stream.OpenMemory(nullptr, 0, 2);
  EXPECT_TRUE(codec.SaveTo(stream, "test.pcx", image, nullptr));
  const ByteBuffer& buffer = stream.OwnBuffer();
  // The bytes are copied out because the buffer belongs to the stream, which ends with this
  // function.
  return std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

TEST(PcxCodec, RunLengthDecodingAndPlanes) {
  // x 10 to 13: width 4; C3 07 gives three 7s, 41 a literal, C0 05 adds nothing.
  auto bytes = PcxHeader(10, 13, 1, 1, 4);
  // A byte with both top bits set is a run count in its low six bits, and the value follows. Other
  // bytes stand for themselves. The zero-length run still has to consume its value byte, or 05
  // would show up as a pixel.
  bytes.insert(bytes.end(), {0xC0, 0x05, 0xC3, 0x07, 0x41});
  auto set = Decode(bytes);
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Width(), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(image->RowPointer(0), image->RowPointer(0) + 4),
            (std::vector<std::uint8_t>{7, 7, 7, 0x41}));
  // Three planes: R 10, G 20, B 30 give memory bytes 30, 20, 10; no palette step on RGB.
  bytes = PcxHeader(0, 0, 1, 3, 1);
  bytes.insert(bytes.end(), {10, 20, 30});
  // A 12 followed by 768 bytes has the form of a palette at the end of the file. The three-plane
  // picture must ignore it.
  bytes.push_back(12);
  bytes.resize(bytes.size() + 768, 0x77);
  set = Decode(bytes);
  image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Format(), ImageFormat::R8G8B8);
  EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), 0x0A141Eu);
}

TEST(PcxCodec, RefusesBadHeadersAndTruncatedData) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The first case declares 10 pixels but 4 bytes a line. The last begins with the right signature
  // byte but stops at 60 of the 128 header bytes.
  const Case cases[] = {
      {"bytes per line below the width", PcxHeader(0, 9, 1, 1, 4)},
      {"no planes", PcxHeader(0, 3, 1, 0, 4)},
      {"four planes", PcxHeader(0, 3, 1, 4, 4)},
      {"header only", PcxHeader(0, 3, 4, 1, 4)},
      {"short header", std::vector<std::uint8_t>(60, 10)},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), nullptr) << c.what;
}

TEST(PcxCodec, WriterRunsAndRoundTrips) {
  ImageData row;
  ASSERT_TRUE(row.CreateData(102, 1, ImageFormat::P8));
  // A count has six bits, so a run stops at 63: 100 equal pixels become FF 05 (63) and E5 05 (37).
  // The pixel C5 looks like a count, so it must be written as a run of one, C1 C5, while 41 can
  // stand alone. The closing 12 starts the palette.
  for (int x = 0; x < 100; ++x) row.RowPointer(0)[x] = 5;
  row.RowPointer(0)[100] = 0xC5;
  row.RowPointer(0)[101] = 0x41;
  const auto bytes = Encode(row);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 128, bytes.begin() + 136),
            (std::vector<std::uint8_t>{0xFF, 5, 0xE5, 5, 0xC1, 0xC5, 0x41, 12}));
  for (ImageFormat format : {ImageFormat::P8, ImageFormat::R8G8B8}) {
    const int colours = format == ImageFormat::P8 ? 60 : 0;
    std::unique_ptr<ImageData> image(CodecTest::ToImage(CodecTest::MakePicture(21, 9, colours), format, colours));
    const std::string path = CodecTest::ScratchFolder(format == ImageFormat::P8 ? "p" : "r") + "x.pcx";
    CFormatPCX codec;
    ASSERT_TRUE(codec.Save(path.c_str(), image.get(), nullptr));
    EXPECT_TRUE(codec.IsFileOfType(path.c_str()));
    std::unique_ptr<ImageSet> set(codec.LoadSet(path.c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
    const Picture expected = CodecTest::FromImage(*image);
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, expected.rgb);
    // Without the outside tool the round trip above still counts, so the loop goes on instead of
    // skipping the test.
    if (!CodecTest::HaveTool("pcxtoppm")) continue;
    ASSERT_TRUE(CodecTest::Run("pcxtoppm " + path + " > " + path + ".ppm"));
    EXPECT_EQ(CodecTest::ReadPnm(path + ".ppm").rgb, expected.rgb);
  }
}

TEST(PcxCodec, DecodesNetpbmFiles) {
  REQUIRE_TOOL("ppmtopcx");
  const std::string folder = CodecTest::ScratchFolder("t");
  for (const char* options : {"-8bit", "-24bit"}) {
    // The palette option needs a picture of limited colours, here 40, well under the 256 that 8
    // bits can index.
    const Picture picture = CodecTest::MakePicture(15, 8, options[1] == '8' ? 40 : 0);
    ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", picture));
    ASSERT_TRUE(CodecTest::Run(std::string("ppmtopcx ") + options + " " + folder + "in.ppm > " + folder + "x.pcx"));
    CFormatPCX codec;
    std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.pcx").c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr) << options;
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, picture.rgb) << options;
  }
}

}  // namespace
}  // namespace Qor::Graphic
