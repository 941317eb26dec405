/*
 * Checks GIF reading and writing, first on small hand-built files and then on whole pictures.
 * ImageBlock makes one frame, HandMade wraps frames in a header and trailer, and Decode turns the
 * bytes into an image set or null on refusal. The writer is checked by reading its output back.
 * Where the netpbm tools are used, they act as a second opinion, since a mistake shared by the
 * codec's own reader and writer would pass a round trip.
 */
#include "base/graphic/codecs/FormatGIF.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/io/MemoryStream.h"
#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

using CodecTest::Picture;

// The codec is gone when this returns, so the tests use the set on its own. The unique_ptr frees
// it, and a refused file arrives as a null pointer.
std::unique_ptr<ImageSet> Decode(const std::vector<std::uint8_t>& bytes) {
  CFormatGIF codec;
  return std::unique_ptr<ImageSet>(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "test.gif"));
}

std::vector<std::uint8_t> Encode(const ImageData& image) {
  CFormatGIF codec;
  MemoryStream stream;
  stream.OpenMemory(nullptr, 0, 2);
  // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  EXPECT_TRUE(codec.SaveTo(stream, "test.gif", image, nullptr));
  const ByteBuffer& buffer = stream.OwnBuffer();
  // Copied out because the buffer belongs to the stream, which ends with this function.
  return std::vector<std::uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

// A screen of 20 x 20 without a global table, then the given blocks and the trailer.
std::vector<std::uint8_t> HandMade(const std::vector<std::uint8_t>& blocks) {
  const std::uint8_t header[] = {'G', 'I', 'F', '8', '9', 'a', 20, 0, 20, 0, 0, 0, 0};
  std::vector<std::uint8_t> out(std::begin(header), std::end(header));
  out.reserve(out.size() + blocks.size() + 1);
  out.insert(out.end(), blocks.begin(), blocks.end());
  out.push_back(0x3B);
  return out;
}

// An image descriptor at (left, top) of width x height with minimum code size 2 and the data bytes.
std::vector<std::uint8_t> ImageBlock(int left, int top, int width, int height, std::vector<std::uint8_t> data,
                                     int minimum = 2) {
  std::vector<std::uint8_t> out = {0x2C};
  for (int v : {left, top, width, height}) CodecTest::PutU16(out, static_cast<unsigned>(v));
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(minimum));
  // The data goes out as one sub-block with a one-byte count, so it must not be longer than 255
  // bytes. The 0 after it ends the sub-block chain.
  out.push_back(static_cast<std::uint8_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  out.push_back(0);
  return out;
}

// Codes of 3 bits: clear (4), the value 1, end (5).
const std::vector<std::uint8_t> kOnePixel = {0x4C, 0x01};

// The decoded image has the size of the screen, not of the frame: a 1 x 1 frame at (5, 5) gives a
// 20 x 20 image with one pixel set.
TEST(GifCodec, FramePositionAndFill) {
  auto set = Decode(HandMade(ImageBlock(5, 5, 1, 1, kOnePixel)));
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 20);
  EXPECT_EQ(image->RowPointer(5)[5], 1);
  EXPECT_EQ(image->RowPointer(0)[0], 0);
  // The file has no colour table at all, so the palette is the grey ramp, where entry 9 is
  // 0x090909.
  EXPECT_EQ(image->GetPalette().ColorRGB(9), 0x090909u);
  // With a control block (delay 7, no transparency) the buffer starts as 0xFF.
  std::vector<std::uint8_t> blocks = {0x21, 0xF9, 4, 0, 7, 0, 0, 0};
  const auto picture = ImageBlock(5, 5, 1, 1, kOnePixel);
  blocks.insert(blocks.end(), picture.begin(), picture.end());
  set = Decode(HandMade(blocks));
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  // The file counts in hundredths of a second and the set in milliseconds, so 7 becomes 70.
  EXPECT_EQ(set->frames[0]->delay, 70u);
  EXPECT_EQ(set->frames[0]->left, 5);
  EXPECT_EQ(CodecTest::FirstImage(set.get())->RowPointer(0)[0], 0xFF);
  // A frame reaching past the screen is clipped to it.
  EXPECT_NE(Decode(HandMade(ImageBlock(19, 19, 3, 3, kOnePixel))), nullptr);
}

TEST(GifCodec, RefusesDamagedData) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  auto truncated = HandMade(ImageBlock(0, 0, 4, 4, {0x4C, 0x01}));
  // Drops the two data bytes, the block end and the trailer, so the file stops right after a
  // sub-block count of 2.
  truncated.resize(truncated.size() - 4);
  // In the third case 0x34 is 00110100: code 4 (clear), then code 6. With code size 2 only 0 to 3
  // are roots, and 6 isn't in the table yet.
  const Case cases[] = {
      {"minimum code size 1", HandMade(ImageBlock(0, 0, 1, 1, kOnePixel, 1))},
      {"minimum code size 9", HandMade(ImageBlock(0, 0, 1, 1, kOnePixel, 9))},
      {"first code after clear is not a root", HandMade(ImageBlock(0, 0, 1, 1, {0x34}))},
      {"data cut short", truncated},
      {"sub-block count beyond the end", {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 200, 1}},
      {"no signature", {'P', 'N', 'G', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"screen beyond the budget", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), nullptr) << c.what;
  // Many frames of a large screen stop at the pixel budget instead of allocating without end.
  std::vector<std::uint8_t> many = {'G', 'I', 'F', '8', '9', 'a', 0, 0x40, 0, 0x40, 0, 0, 0};
  // Each frame is only 1 x 1 but is decoded at screen size, 0x4000 x 0x4000 or 268435456 pixels,
  // so the total grows by that much per frame.
  for (int i = 0; i < 6; ++i) {
    const auto block = ImageBlock(0, 0, 1, 1, kOnePixel);
    many.insert(many.end(), block.begin(), block.end());
  }
  EXPECT_EQ(Decode(many), nullptr);
}

TEST(GifCodec, WriterRoundTripsLargeImages) {
  // Enough varied pixels to fill the string table several times.
  ImageData image;
  ASSERT_TRUE(image.CreateData(301, 203, ImageFormat::P8));
  std::uint32_t seed = 12345;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      seed = seed * 1103515245 + 12345;
      // The first 100 rows are noise, which rarely repeats and uses up table codes quickly; the
      // rest has runs of 7 equal pixels. The fixed seed gives the same picture on every run, and
      // the shift skips the generator's low bits, which repeat soonest.
      image.RowPointer(y)[x] = static_cast<std::uint8_t>(y < 100 ? (seed >> 16) : (x / 7 + y) & 255);
    }
  }
  // Red equals the index, so no two entries share a colour and a wrong index shows up in the RGB
  // comparison.
  for (int i = 0; i < 256; ++i) image.GetPalette().SetColor(i, i, 255 - i, i / 2);
  const auto bytes = Encode(image);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[bytes.size() - 2], 0x00);
  EXPECT_EQ(bytes.back(), 0x3B);
  // 13 bytes of header and screen descriptor plus 256 * 3 = 768 bytes of colour table put the
  // first block at 781.
  EXPECT_NE(bytes[13 + 768], 0x21);  // no control block without a colour key
  auto set = Decode(bytes);
  ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr);
  EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, CodecTest::FromImage(image).rgb);
  // Without the tool the test ends here, with the codec's own round trip already checked.
  if (!CodecTest::HaveTool("giftopnm")) return;
  const std::string path = CodecTest::ScratchFolder("g") + "x.gif";
  ASSERT_TRUE(CodecTest::WriteBytes(path, bytes));
  ASSERT_TRUE(CodecTest::Run("giftopnm " + path + " > " + path + ".ppm"));
  EXPECT_EQ(CodecTest::ReadPnm(path + ".ppm").rgb, CodecTest::FromImage(image).rgb);
}

TEST(GifCodec, AnimationRoundTrip) {
  ImageSet set;
  for (int i = 0; i < 2; ++i) {
    std::unique_ptr<ImageData> frame(CodecTest::ToImage(CodecTest::MakePicture(9, 6, 5 + i), ImageFormat::P8, 5 + i));
    if (i == 1) {
      frame->SetColorKey(2);
      frame->SetHasColorKey(true);
    }
    // release() passes the frame to the set. Delays are multiples of 10 ms, because the file can't
    // hold finer steps: 170 is stored as 17.
    set.AddFrame(frame.release(), nullptr)->delay = 70 + 100 * i;
  }
  const std::string path = CodecTest::ScratchFolder("a") + "x.gif";
  CFormatGIF codec;
  ASSERT_TRUE(codec.SaveSet(path.c_str(), &set));
  const auto bytes = CodecTest::ReadBytes(path);
  ASSERT_GT(bytes.size(), 13u + 768 + 19);
  // The loop extension starts at 781 with three bytes (0x21, 0xFF and the length 11), so its name
  // covers offsets 784 to 794.
  EXPECT_EQ(std::string(bytes.begin() + 13 + 768 + 3, bytes.begin() + 13 + 768 + 14), "NETSCAPE2.0");
  std::unique_ptr<ImageSet> back(codec.LoadSet(path.c_str()));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->frames.size(), 2u);
  EXPECT_EQ(back->frames[0]->delay, 70u);
  EXPECT_EQ(back->frames[1]->delay, 170u);
  EXPECT_EQ(back->frames[1]->FirstImage()->ColorKey(), 2u);
  EXPECT_EQ(CodecTest::FromImage(*back->frames[0]->FirstImage()).rgb, CodecTest::MakePicture(9, 6, 5).rgb);
  // A frame without a palette can't be written, so the whole set is refused.
  ImageSet rgb;
  rgb.AddFrame(CodecTest::ToImage(CodecTest::MakePicture(2, 2), ImageFormat::R8G8B8), nullptr);
  EXPECT_FALSE(codec.SaveSet(path.c_str(), &rgb));
}

TEST(GifCodec, DecodesNetpbmFiles) {
  REQUIRE_TOOL("ppmtogif");
  const std::string folder = CodecTest::ScratchFolder("t");
  const Picture picture = CodecTest::MakePicture(23, 17, 200);
  ASSERT_TRUE(CodecTest::WritePnm(folder + "in.ppm", picture));
  // With 17 rows each of the four interlace passes has something to do: rows 0, 8, 16, then 4, 12,
  // then 2, 6, 10, 14, then the odd ones.
  for (const char* options : {"", "-interlace"}) {
    ASSERT_TRUE(CodecTest::Run(std::string("ppmtogif ") + options + " " + folder + "in.ppm > " + folder + "x.gif"));
    CFormatGIF codec;
    std::unique_ptr<ImageSet> set(codec.LoadSet((folder + "x.gif").c_str()));
    ASSERT_NE(CodecTest::FirstImage(set.get()), nullptr) << options;
    EXPECT_EQ(CodecTest::FromImage(*CodecTest::FirstImage(set.get())).rgb, picture.rgb) << options;
  }
}

}  // namespace
}  // namespace Qor::Graphic
