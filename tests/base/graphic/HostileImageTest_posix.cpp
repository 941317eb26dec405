// Each hostile image file of the fuzz seed corpora is refused with the codec's usual null
// result and log line, before the codec allocates what the file declares.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/base/graphic/CodecTestSupport.h"
#include "tests/base/graphic/HostileImages.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Qor::Graphic;

std::unique_ptr<ImageSet> Decode(const HostileImages::File& file) {
  const std::vector<std::uint8_t> bytes = CodecTest::ReadBytes(std::string(VQ_FUZZ_CORPUS_DIR "/") + file.path);
  EXPECT_FALSE(bytes.empty()) << file.path;
  return std::unique_ptr<ImageSet>(file.codec()->LoadSetFromMemory(bytes.data(), bytes.size(), file.path));
}

TEST(HostileImages, EachIsRefusedWithItsReason) {
  for (const HostileImages::File& file : HostileImages::All()) {
    if (!file.refusal) continue;
    LogCapture log;
    EXPECT_EQ(Decode(file), nullptr) << file.path;
    EXPECT_TRUE(log.Mentions({file.path, file.refusal})) << file.path << ": " << file.refusal;
  }
}

// A text chunk that inflates to 64 MB is stepped over: the good picture after it loads.
TEST(HostileImages, CompressedTextBombDoesNotStopThePicture) {
  for (const HostileImages::File& file : HostileImages::All()) {
    if (file.refusal) continue;
    const std::unique_ptr<ImageSet> set = Decode(file);
    const ImageData* image = CodecTest::FirstImage(set.get());
    ASSERT_NE(image, nullptr) << file.path;
    EXPECT_EQ(CodecTest::RgbAt(*image, 0, 0), 0x102030u) << file.path;
  }
}

}  // namespace
