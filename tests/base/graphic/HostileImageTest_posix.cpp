// Short files that declare huge pictures, many scans or huge chunks (written by
// scripts/make-hostile-images.py into the image fuzz targets' seed corpora): each codec
// refuses them with its usual null result, before it allocates what they declare.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/graphic/codecs/FormatBMP.h"
#include "base/graphic/codecs/FormatBTN.h"
#include "base/graphic/codecs/FormatDDS.h"
#include "base/graphic/codecs/FormatGIF.h"
#include "base/graphic/codecs/FormatIGF.h"
#include "base/graphic/codecs/FormatIcon.h"
#include "base/graphic/codecs/FormatJPG.h"
#include "base/graphic/codecs/FormatPCX.h"
#include "base/graphic/codecs/FormatPNG.h"
#include "base/graphic/codecs/FormatTGA.h"
#include "tests/base/graphic/CodecTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Qor::Graphic;

struct HostileFile {
  const char* path;  // below the corpus folder
  AbstractImageFileFormat* (*codec)();
  const char* reason;  // what the refusal's log line says
};

template <class Codec>
AbstractImageFileFormat* Make() {
  return new Codec;
}

std::unique_ptr<ImageSet> Decode(const HostileFile& file) {
  const std::vector<std::uint8_t> bytes = CodecTest::ReadBytes(std::string(VQ_FUZZ_CORPUS_DIR "/") + file.path);
  EXPECT_FALSE(bytes.empty()) << file.path;
  std::unique_ptr<AbstractImageFileFormat> codec(file.codec());
  return std::unique_ptr<ImageSet>(codec->LoadSetFromMemory(bytes.data(), bytes.size(), file.path));
}

class HostileImageTest : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileImageTest, IsRefusedBeforeAllocating) {
  LogCapture log;
  EXPECT_EQ(Decode(GetParam()), nullptr) << GetParam().path;
  EXPECT_TRUE(log.Mentions({GetParam().path, GetParam().reason})) << GetParam().path << ": " << GetParam().reason;
}

INSTANTIATE_TEST_SUITE_P(
    Codecs, HostileImageTest,
    ::testing::Values(HostileFile{"img_jpeg/hostile_huge_progressive.jpg", Make<CFormatJPG>, "image size is beyond the pixel budget"},
                      HostileFile{"img_jpeg/hostile_progressive_16k.jpg", Make<CFormatJPG>, "file is shorter than its pixels"},
                      HostileFile{"img_jpeg/hostile_baseline_16k.jpg", Make<CFormatJPG>, "file is shorter than its pixels"},
                      HostileFile{"img_jpeg/hostile_many_scans.jpg", Make<CFormatJPG>, "too many scans"},
                      HostileFile{"img_png/hostile_huge_itxt.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_pcal.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_scal.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_splt.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_text.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_ztxt.png", Make<CFormatPNG>, "file is truncated"},
                      HostileFile{"img_png/hostile_huge_image.png", Make<CFormatPNG>, "file is shorter than its pixels"},
                      HostileFile{"img_bmp/hostile_rle_16k.bmp", Make<CFormatBMP>, "file is shorter than its pixels"},
                      HostileFile{"img_gif/hostile_huge_canvas.gif", Make<CFormatGIF>, "frames are beyond the pixel budget"},
                      HostileFile{"img_gif/hostile_many_frames.gif", Make<CFormatGIF>, "frames are beyond the pixel budget"},
                      HostileFile{"img_tga/hostile_rle_16k.tga", Make<CFormatTGA>, "file is shorter than its pixels"},
                      HostileFile{"img_pcx/hostile_16k.pcx", Make<CFormatPCX>, "file is shorter than its pixels"},
                      HostileFile{"img_dds/hostile_16k.dds", Make<CFormatDDS>, "file is shorter than its pixels"},
                      HostileFile{"img_btn/hostile_16k.btn", Make<CFormatBTN>, "file is shorter than its pixels"},
                      HostileFile{"img_igf/hostile_16k.igf", Make<CFormatIGF>, "file is shorter than its pixels"},
                      HostileFile{"img_ico/hostile_16k.ico", Make<CFormatIcon>, "file is shorter than its pixels"}));

// A text chunk that inflates to 64 MB is stepped over: the good picture after it loads.
TEST(HostileImageTest, CompressedTextBombDoesNotStopThePicture) {
  const std::unique_ptr<ImageSet> set = Decode({"img_png/ztxt_bomb.png", Make<CFormatPNG>, ""});
  const ImageData* image = CodecTest::FirstImage(set.get());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), 0x102030u);
}

}  // namespace
