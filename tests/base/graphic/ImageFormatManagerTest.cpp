/*
 * Tests how the format manager picks a codec for a path, when loading, when saving and when naming
 * a file's format. Fake codecs that go by name endings and count their calls show which one was
 * asked and in what order; the standard codecs then prove the same path with real files. Loading
 * moves on to the next codec when one fails, while saving first looks for a codec whose filter
 * fits the extension. Two smaller tests cover the reason given for a failed load and the options
 * kept by a codec.
 */
#include "base/graphic/ImageFormatManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/graphic/codecs/StandardCodecs.h"
#include "tests/base/graphic/CodecTestSupport.h"

namespace Qor::Graphic {
namespace {

// A codec that recognises names by their ending and records what it was asked.
class FakeCodec : public AbstractImageFileFormat {
 public:
  // Keeps the pointers without copying the text, so callers must pass strings that outlive the
  // codec, such as literals. What CanSave answers and what Save returns are set separately.
  FakeCodec(const char* description, const char* filter, const char* ending, bool canSave, bool saves)
      : description_(description), filter_(filter), ending_(ending), canSave_(canSave), saves_(saves) {}
  bool IsFileOfType(const char* path) override { return EndsWithNoCase(path, ending_); }
  bool CanSave(const ImageData*) override { return canSave_; }
  const char* GetDescription() override { return description_; }
  const char* GetFilter() override { return filter_; }
  ImageSet* LoadSet(const char*) override {
    // Counted before the early return, so a failed attempt shows up as well.
    ++loads;
    if (!produces) return nullptr;
    // The mask is 1 x 1 and the image 2 x 2, so a test can tell by the width which of them came
    // back. Both pointers are handed over to the set.
    auto* mask = new ImageData;
    mask->CreateData(1, 1, ImageFormat::P8);
    auto* image = new ImageData;
    image->CreateData(2, 2, ImageFormat::R8G8B8);
    return SingleImageSet(image, mask);
  }
  ImageSet* ReadSet(IIOStream&, const char*) override { return nullptr; }
  bool Save(const char*, ImageData*, ImageData*) override {
    ++saves;
    return saves_;
  }

  int loads = 0;
  int saves = 0;
  bool produces = false;

 private:
  const char* description_;
  const char* filter_;
  const char* ending_;
  bool canSave_;
  bool saves_;
};

// Registers the real codecs and walks them in the manager's order. A path that no codec recognises
// gets the name "Unknown" and no image.
TEST(ImageFormatManager, StandardCodecsAreOrderedByDescription) {
  ImageFormatManager manager;
  RegisterStandardCodecs(manager);
  std::vector<std::string> names;
  for (const auto& entry : manager.Formats()) names.emplace_back(entry.first.c_str());
  // "IGF Image" stands before "Icon Image" because the order compares character codes, where
  // capital G comes before small c. Ignoring case would swap the two.
  const std::vector<std::string> expected = {"BMP Image", "BTN Image", "DDS Image", "GIF Image", "IGF Image",
                                             "Icon Image", "JPEG Image", "PCX Image", "PNG Image", "TGA Image"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(manager.GetFormatName("no/such/file.xyz"), "Unknown");
  EXPECT_EQ(manager.LoadImage("no/such/file.xyz"), nullptr);
}

// Both codecs claim the same ending. A is asked first and gives nothing, so B supplies the image
// and is the one reported.
TEST(ImageFormatManager, LoadSkipsCodecsThatFailAndReportsTheOneUsed) {
  ImageFormatManager manager;
  FakeCodec first("A", "*.a", ".img", false, false);
  FakeCodec second("B", "*.b", ".img", false, false);
  second.produces = true;
  // The manager gets only the address. The codecs live on the stack and are destroyed before it,
  // so it must neither delete them nor touch them in its destructor.
  manager.RegisterFormat("A", &first);
  manager.RegisterFormat("B", &second);
  IAbstractFormat* used = nullptr;
  std::unique_ptr<ImageData> image(manager.LoadImage("x.img", &used));
  ASSERT_NE(image, nullptr);  // the mask of the set is released (checked by the sanitizers)
  EXPECT_EQ(image->Width(), 2);
  EXPECT_EQ(used, &second);
  EXPECT_EQ(first.loads, 1);
  // Naming goes by recognition alone: A is the first to claim the path, although it could not load
  // it.
  EXPECT_EQ(manager.GetFormatName("x.img"), "A");
}

// The description is the key, so a second codec under the same one takes the place of the first,
// and the list stays at one entry.
TEST(ImageFormatManager, SecondRegistrationReplacesTheFirst) {
  ImageFormatManager manager;
  FakeCodec old("BMP Image", "*.bmp", ".bmp", false, false);
  FakeCodec replacement("BMP Image", "*.bmp", ".bmp", false, false);
  manager.RegisterFormat("BMP Image", &old);
  manager.RegisterFormat("BMP Image", &replacement);
  EXPECT_EQ(manager.FindFormat("BMP Image"), &replacement);
  EXPECT_EQ(manager.Formats().size(), 1u);
}

// A comes first by description and would accept the save, so only the match on the extension can
// send the file to T.
TEST(ImageFormatManager, SavePrefersTheCodecNamedByTheExtension) {
  ImageFormatManager manager;
  FakeCodec first("A", "*.a", ".a", true, true);
  FakeCodec wanted("T", "*.tga;*.targa", ".tga", true, true);
  manager.RegisterFormat("A", &first);
  manager.RegisterFormat("T", &wanted);
  ImageData image;
  image.CreateData(1, 1, ImageFormat::P8);
  // Matches "*.targa" in the filter regardless of case. The ending given to T is ".tga", so asking
  // IsFileOfType would not have found it.
  EXPECT_TRUE(manager.SaveImage("dir/x.TARGA", &image));
  EXPECT_EQ(wanted.saves, 1);
  EXPECT_EQ(first.saves, 0);
  // Without a codec for the extension the others are asked in description order.
  EXPECT_TRUE(manager.SaveImage("dir/x.png", &image));
  EXPECT_EQ(first.saves, 1);
  // A null image is refused although A's filter matches and its Save would report success.
  EXPECT_FALSE(manager.SaveImage("dir/x.a", nullptr));
}

// A4R4G4B4 is a format that none of the standard codecs writes, so after the one named by the
// extension refuses, the others must refuse too.
TEST(ImageFormatManager, SaveFailsWhenNoCodecWrites) {
  ImageFormatManager manager;
  RegisterStandardCodecs(manager);
  ImageData image;
  ASSERT_TRUE(image.CreateData(4, 4, ImageFormat::A4R4G4B4));
  const std::string folder = CodecTest::ScratchFolder("save");
  EXPECT_FALSE(manager.SaveImage((folder + "x.dds").c_str(), &image));
}

TEST(ImageFormatManager, StandardCodecsSaveAndLoadByExtension) {
  ImageFormatManager manager;
  RegisterStandardCodecs(manager);
  const std::string folder = CodecTest::ScratchFolder("std");
  ImageData argb;
  ASSERT_TRUE(argb.CreateData(3, 2, ImageFormat::A8R8G8B8));
  ImageData indexed;
  ASSERT_TRUE(indexed.CreateData(3, 2, ImageFormat::P8));
  struct Case {
    ImageData* image;
    const char* file;
    const char* format;
  };
  // The 32-bit image goes to TGA and the indexed one to the other three formats.
  for (const Case& c : {Case{&argb, "a.tga", "TGA Image"}, Case{&indexed, "b.gif", "GIF Image"},
                        Case{&indexed, "c.pcx", "PCX Image"}, Case{&indexed, "d.bmp", "BMP Image"}}) {
    const std::string path = folder + c.file;
    ASSERT_TRUE(manager.SaveImage(path.c_str(), c.image)) << c.file;
    EXPECT_EQ(manager.GetFormatName(path.c_str()), c.format);
    IAbstractFormat* used = nullptr;
    std::unique_ptr<ImageData> back(manager.LoadImage(path.c_str(), &used));
    ASSERT_NE(back, nullptr) << c.file;
    // Compares addresses, so the file was read by the very codec registered for its extension and
    // not by another that happened to accept it.
    EXPECT_EQ(used, manager.FindFormat(c.format));
    EXPECT_EQ(back->Width(), 3);
  }
}

// The whole extension must match, so "jpe" does not pass for "jpeg". Only the last part of the
// path counts, which rules out "dir.bmp/file", and a bare "bmp" without a dot has no extension.
TEST(ImageFormatManager, FilterMatching) {
  EXPECT_TRUE(FilterMatchesPath("*.jpg;*.jpeg", "a/b.JPEG"));
  EXPECT_TRUE(FilterMatchesPath("*.jpg;*.jpeg", "b.jpg"));
  EXPECT_FALSE(FilterMatchesPath("*.jpg;*.jpeg", "b.jpe"));
  EXPECT_FALSE(FilterMatchesPath("*.bmp", "dir.bmp/file"));
  EXPECT_FALSE(FilterMatchesPath("*.bmp", "bmp"));
}

// Why a file gave no image: a file that is there could not be decoded, else it is missing.
TEST(ImageFormatManager, ALoadFailureIsToldAsMissingOrUndecodable) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vq-image-failure";
  std::filesystem::create_directories(folder);
  const std::string garbled = (folder / "garbled.tga").string();
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // load below.
  std::ofstream(garbled, std::ios::binary) << "not an image";
  const struct {
    std::string path;
    const char* told;
  } cases[] = {{garbled, "cannot be decoded"},
               {(folder / "missing.tga").string(), "not found"},
               {folder.string(), "not found"}};
  // This manager is shared and outlives the test, unlike the local ones above, so the codecs
  // registered here stay registered.
  ImageFormatManager& manager = GetImageFormatManager();
  RegisterStandardCodecs(manager);
  // The folder itself is among the cases: it exists on disk but is not a file, so it is told as
  // missing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(std::unique_ptr<ImageData>(manager.LoadImage(c.path.c_str())), nullptr);
    EXPECT_STREQ(ImageLoadFailure(c.path.c_str()), c.told);
  }
  EXPECT_STREQ(ImageLoadFailure(nullptr), "not found");
  std::filesystem::remove_all(folder);
}

// A second SetOption under the same name replaces the first value instead of adding to it.
TEST(AbstractImageFileFormat, OptionsKeepTheLastValue) {
  FakeCodec codec("A", "*.a", ".a", false, false);
  EXPECT_EQ(codec.GetOption("quality"), "");
  codec.SetOption("quality", "1");
  codec.SetOption("quality", "2");
  EXPECT_EQ(codec.GetOption("quality"), "2");
}

}  // namespace
}  // namespace Qor::Graphic
