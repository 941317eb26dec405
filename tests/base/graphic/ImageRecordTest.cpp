/*
 * Checks how pixel data becomes a plain image record and how records and animations are laid out
 * when saved. Records are built from sizes or from ImageData, written to a memory stream or a
 * scratch file, and the resulting bytes are compared with hand-written lists. A change of field
 * order or width in the saved form therefore fails here. Refusals are also matched by log text, so
 * the capture has to exist before the call under test.
 */
#include "base/graphic/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"
#include "base/io/FileStream.h"
#include "base/io/MemoryStream.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::Animation;
using Qor::Graphic::Image;
using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

TEST(ImageRecord, RowBytesPerDepth) {
  struct Case {
    int depth, width;
    std::int64_t rowBytes;
  };
  // Rows round up to whole bytes: 9 pixels of 1 bit are 9 bits, so 2 bytes.
  const Case cases[] = {{4, 3, 2}, {15, 3, 6}, {1, 9, 2}, {2, 5, 2}, {16, 3, 6}, {24, 3, 9}, {32, 3, 12}, {8, 3, 3}};
  for (const Case& c : cases) EXPECT_EQ(Image::RowBytesOf(c.width, c.depth), c.rowBytes) << c.depth;
  Image image;
  ASSERT_TRUE(image.Create(3, 2, 4));
  EXPECT_EQ(image.pixels.size(), 4u);
  // 70000 does not fit the two bytes SaveAt writes for the width. The refused call must also drop
  // the 4 bytes left by the earlier success.
  EXPECT_FALSE(image.Create(70000, 1, 8));
  EXPECT_TRUE(image.pixels.empty());
}

TEST(ImageRecord, FromImageDataCopiesRowsWithoutPitch) {
  ImageData source;
  // A pitch of 8 leaves 2 padding bytes after the 6 pixel bytes of a row. The record drops them,
  // so its byte 6 is the first of row 1 (10) and byte 11 the last (15).
  ASSERT_TRUE(source.CreateData(3, 2, ImageFormat::X1R5G5B5, 8));
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 6; ++i) source.RowPointer(y)[i] = static_cast<std::uint8_t>(10 * y + i);
  source.SetColorKey(0x1234);
  const Image image(source);
  EXPECT_EQ(image.depth, 15);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.colorKey, 0u);
  ASSERT_EQ(image.pixels.size(), 12u);
  EXPECT_EQ(image.pixels[6], 10);
  EXPECT_EQ(image.pixels[11], 15);

  ImageData a1;
  ASSERT_TRUE(a1.CreateData(1, 1, ImageFormat::A1R5G5B5));
  EXPECT_EQ(Image(a1).depth, 16);
}

TEST(ImageRecord, UnsupportedFormatGivesEmptyRecordThatSavesEmpty) {
  ImageData source;
  ASSERT_TRUE(source.CreateData(2, 2, ImageFormat::A4R4G4B4));
  LogCapture log;
  const Image image(source);
  EXPECT_TRUE(log.Contains("Cannot create image from ImageData Format 9"));
  Qor::MemoryStream stream;
  ASSERT_TRUE(stream.OpenMemory(nullptr, 0, 2));
  ASSERT_TRUE(image.SaveAt(stream));
  const auto& written = stream.OwnBuffer();
  // An empty record is still a full header: 2 bytes of width, 2 of height and 4 of colour key,
  // with no pixels after it.
  ASSERT_EQ(written.Size(), 8u);
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(written.Data()[i], 0);
}

TEST(ImageRecord, SaveAtWritesHeaderAndPixels) {
  Image image;
  ASSERT_TRUE(image.Create(2, 1, 8));
  image.pixels = {7, 9};
  image.colorKey = 0x01020304;
  Qor::MemoryStream stream;
  ASSERT_TRUE(stream.OpenMemory(nullptr, 0, 2));
  ASSERT_TRUE(image.SaveAt(stream));
  // Numbers are stored low byte first. The depth is not part of the record, so a reader has to get
  // it from elsewhere, such as the animation header.
  const std::vector<std::uint8_t> expected = {2, 0, 1, 0, 4, 3, 2, 1, 7, 9};
  const auto& written = stream.OwnBuffer();
  ASSERT_EQ(written.Size(), expected.size());
  EXPECT_EQ(std::vector<std::uint8_t>(written.Data(), written.Data() + written.Size()), expected);
  Qor::MemoryStream closed;
  EXPECT_FALSE(image.SaveAt(closed));
}

TEST(ImageRecord, ColorKeyRGBWidensByDepth) {
  Image image;
  image.depth = 15;
  image.colorKey = 0x7FFF;
  EXPECT_EQ(image.ColorKeyRGB(), 0xFFFFFFu);
  image.depth = 16;
  // Bit 5 is the lowest of six green bits at depth 16, and 1 of 63 widens to 4. Read as 5-5-5 it
  // would give 8.
  image.colorKey = 0x0020;
  EXPECT_EQ(image.ColorKeyRGB(), 0x000400u);
  image.depth = 8;
  image.colorKey = 0x123;
  EXPECT_EQ(image.ColorKeyRGB(), 0x123u);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  Qor::IO::FileStream file;
  std::vector<std::uint8_t> bytes;
  // A file that cannot be opened yields an empty vector, which fails the comparison in the caller.
  if (!file.Open(path, Qor::OS::OpenRead)) return bytes;
  bytes.resize(static_cast<std::size_t>(file.GetSize()));
  if (!bytes.empty()) file.ReadBlock(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  return bytes;
}

TEST(Animation, SaveWritesHeaderAndFrames) {
  const std::string path = ::testing::TempDir() + "animation_test.igf";
  Animation empty;
  ASSERT_TRUE(empty.Save(path));
  EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{8, 0, 0, 0, 0, 0, 3, 0, 0, 0}));

  Animation animation;
  auto frame = std::make_unique<Image>();
  ASSERT_TRUE(frame->Create(1, 1, 8));
  frame->pixels[0] = 0x55;
  animation.AddFrame(std::move(frame), 1.0f);
  ASSERT_TRUE(animation.Save(path));
  const std::vector<std::uint8_t> expected = {8, 8, 1, 0, 0, 0, 3, 0, 0, 0,  // kind, depth, count, mode
                                              0, 0, 0x80, 0x3F, 0, 0, 0, 0,  // delay 1.0f, zero
                                              1, 0, 1, 0, 0, 0, 0, 0, 0x55};
  EXPECT_EQ(ReadFile(path), expected);

  animation.Clear();
  EXPECT_TRUE(animation.Frames().empty());
  EXPECT_EQ(animation.mode, 0u);

  LogCapture log;
  EXPECT_FALSE(animation.Save(::testing::TempDir() + "no_such_folder/x.igf"));
  EXPECT_TRUE(log.Contains("Fehler: Animation.Save Could'nt save"));
}

}  // namespace
