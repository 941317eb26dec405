// The asset bridge over a recording device with the engine's real asset loader and image
// loader: the fixture files are written into the test program's folder, where the bridge
// looks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/services/Environment.h"
#include "engine/assets/KAssetLoader.h"
#include "renderer_d3d9/assets/RendererAssets.h"
#include "renderer_d3d9/fonts/KBasicFont.h"
#include "tests/renderer_d3d9/assets/ProgramFolderFiles.h"
#include "tests/renderer_d3d9/drawing/RecordingBasicRenderer.h"

namespace {

using namespace Korvo::Asset;
using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

// Textures 200 by 100 as loaded, 256 by 128 on the device; mip files are recorded.
class BridgeRenderer : public RendererTest::RecordingBasicRenderer {
 public:
  // The device size differs from the image size so that a test can tell which of the two a
  // calculation used. Levels are noted only when the load succeeded, under the full path that the
  // bridge passed.
  KTexture* LoadTexture(const char* file, ImageFormat format, std::uint32_t key, int levels) override {
    KTexture* texture = RecordingBasicRenderer::LoadTexture(file, format, key, levels);
    if (texture) {
      texture->requestedWidth = 200;
      texture->requestedHeight = 100;
      texture->textureWidth = 256;
      texture->textureHeight = 128;
      levelsOf[file] = levels;
    }
    return texture;
  }
  void RememberMipFile(KTexture* texture, const char* file) override { mipFiles[texture].push_back(file); }

  // Reading a path that was never loaded yields 0 levels, which fails the comparisons instead of
  // stopping the test.
  std::map<std::string, int> levelsOf;
  // Files are kept per texture in the order in which they were reported.
  std::map<KTexture*, std::vector<std::string>> mipFiles;
};

// Receives the loader's notices as "GUI".
class GuiRecorder : public Qor::Service::Service {
 public:
  bool OnServiceMessage(const char* message, Qor::IService*) override {
    messages.emplace_back(message);
    return true;
  }
  std::vector<std::string> messages;
};

// An asset object that the program made before the renderer's.
class ProgramAsset : public KAssetImage {
 public:
  // The counter is borrowed. The object has to be deleted before the test body ends, because the
  // fixture's destructor, which also unloads assets, runs after the body's locals are gone.
  explicit ProgramAsset(int* deletions) : deletions_(deletions) {}
  ~ProgramAsset() override { ++*deletions_; }

 private:
  int* deletions_;
};

// Gives the same full path that the bridge builds from a project's file name, so that recorded
// paths can be compared as strings.
std::string InProgramFolder(const char* name) { return RendererTest::ProgramFolderFiles::Path(name); }

class AssetBridge : public ::testing::Test {
 protected:
  // The services are registered under the names by which they are looked up. The codecs are needed
  // too, since mip files and square-cell fonts are real TGA files read by the image loader.
  AssetBridge() {
    Qor::Graphic::RegisterStandardCodecs(images);
    environment.SetService("ImageLoader", &images);
    environment.SetService("AssetLoader", &loader);
    environment.SetService("GUI", &gui);
    renderer.AttachEnvironment(&environment);
  }
  // Unloading happens in the destructor's body, while the loader, the GUI recorder and the
  // environment are still alive; the members are destroyed only afterwards.
  ~AssetBridge() override { renderer.UnloadAssets(); }

  // A fatal failure here returns from this helper only: LoadAssets is skipped but the calling test
  // goes on, so tests check the objects they look up before using them.
  void Load(const std::string& groups) {
    ASSERT_TRUE(loader.LoadProjectText("<AssetProject>" + groups + "</AssetProject>", "bridge test"));
    renderer.LoadAssets();
  }
  // Null when the named entry holds no object, as after a failed font or an unload.
  KAsset* Object(std::int32_t type, const char* name) { return loader.Find(type, name); }

  Qor::Service::Environment environment;
  Qor::Graphic::ImageFormatManager images;
  KAssetLoader loader;
  GuiRecorder gui;
  BridgeRenderer renderer;
  // It keeps a reference to images and is therefore declared after it.
  RendererTest::ProgramFolderFiles files{images};
};

TEST_F(AssetBridge, ImagesGetOneLevelPerFileUpToTheFirstMissingMipName) {
  // Only this mip file has to exist, as its pixels are read by the image loader. The base images
  // are never written, because the recording renderer makes their textures without reading a file.
  ASSERT_TRUE(files.WriteBarImage("bridge-mip1.tga", 16));
  Load(R"(<AssetGroup Type="Image">
    <Image Name="Two" File="bridge-base.tga" MipMap1="bridge-mip1.tga" MipMap3="bridge-mip1.tga"/>
    <Image Name="One" File="bridge-one.tga"/>
    <Image Name="Lost" File="bridge-lost.tga" MipMap1="bridge-nowhere.tga"/>
  </AssetGroup>)");
  // MipMap1 is named and MipMap2 is not, so counting stops there and MipMap3 is ignored: 1 + 1 = 2
  // levels. For Lost the name alone counts, so it also gets 2 although its file does not exist.
  EXPECT_EQ(renderer.levelsOf[InProgramFolder("bridge-base.tga")], 2);
  EXPECT_EQ(renderer.levelsOf[InProgramFolder("bridge-one.tga")], 1);
  EXPECT_EQ(renderer.levelsOf[InProgramFolder("bridge-lost.tga")], 2);

  auto* two = static_cast<KAssetImage*>(Object(AssetImage, "Two"));
  auto* lost = static_cast<KAssetImage*>(Object(AssetImage, "Lost"));
  ASSERT_NE(two, nullptr);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(renderer.mipFiles[two->texture], std::vector<std::string>{InProgramFolder("bridge-mip1.tga")});
  // A mip file that cannot be read is not copied, but the restore will try it again.
  EXPECT_EQ(renderer.mipFiles[lost->texture], std::vector<std::string>{InProgramFolder("bridge-nowhere.tga")});
  // Each matching call adds 1. Two's mip file gives the single copy and Lost's gives none.
  std::size_t copies = 0;
  for (const std::string& call : renderer.calls) copies += call == "CopyDataToTexture 1";
  EXPECT_EQ(copies, 1u);
}

// The object that the program made stays in its entry through a failed load, and a later pass
// fills in its texture without replacing it.
TEST_F(AssetBridge, AFailedImageLeavesItsEntryAndAProgramObjectGetsTheTexture) {
  int deletions = 0;
  ASSERT_TRUE(loader.LoadProjectText(R"(<AssetProject><AssetGroup Type="Image">
    <Image Name="Made" File="bridge-made.tga"/></AssetGroup></AssetProject>)",
                                     "bridge test"));
  // Ownership passes to the loader with SetData: the test never deletes the object, yet unloading
  // deletes it once.
  auto* made = new ProgramAsset(&deletions);
  loader.SetData(AssetImage, 0, made);
  // Makes every texture load fail until it is set back.
  renderer.loadTextures = false;
  renderer.LoadAssets();
  EXPECT_EQ(Object(AssetImage, "Made"), made);
  EXPECT_EQ(made->texture, nullptr);

  renderer.loadTextures = true;
  renderer.LoadAssets();
  EXPECT_EQ(Object(AssetImage, "Made"), made);
  EXPECT_NE(made->texture, nullptr);
  EXPECT_EQ(deletions, 0);
  renderer.UnloadAssets();
  EXPECT_EQ(deletions, 1);
}

// Texture coordinates are pixel positions divided by the size of the device texture. A section
// that names an unknown image gets no object.
TEST_F(AssetBridge, SectionsTakeTexCoordsFromTheTextureSizeAndNeedTheirImage) {
  Load(R"(<AssetGroup Type="Image"><Image Name="Sheet" File="bridge-sheet.tga"/></AssetGroup>
    <AssetGroup Type="ImageSection">
      <Section Name="Part" Image="Sheet" X="64" Y="32" W="128" H="64" Flags="5"/>
      <Section Name="Orphan" Image="Nothing" X="0" Y="0" W="8" H="8"/>
    </AssetGroup>)");
  EXPECT_EQ(Object(AssetImageSection, "Orphan"), nullptr);
  auto* part = static_cast<KAssetImageSection*>(Object(AssetImageSection, "Part"));
  ASSERT_NE(part, nullptr);
  const auto* sheet = static_cast<KAssetImage*>(Object(AssetImage, "Sheet"));
  EXPECT_EQ(part->section.texture, sheet->texture);
  EXPECT_EQ(part->section.flags, 5);
  // 256 by 128 on the device, though the image was 200 by 100.
  EXPECT_FLOAT_EQ(part->section.left, 0.25f);
  // (64 + 128) / 256 = 0.75; the image's own width of 200 would have given 0.96.
  EXPECT_FLOAT_EQ(part->section.right, 0.75f);
  EXPECT_FLOAT_EQ(part->section.top, 0.25f);
  // (32 + 64) / 128 = 0.75, where the image's own height of 100 would also have given 0.96.
  EXPECT_FLOAT_EQ(part->section.bottom, 0.75f);

  // A second pass updates the same object.
  renderer.LoadAssets();
  // The address stays the same, so a pointer the program took after the first pass remains usable.
  EXPECT_EQ(Object(AssetImageSection, "Part"), part);
}

TEST_F(AssetBridge, LoadFlagsChooseSquareCellImageOrFontFile) {
  // 256 pixels hold 16 cells of 16 pixels each way, which makes 16 * 16 = 256 letters.
  ASSERT_TRUE(files.WriteBarImage("bridge-square.tga", 256));
  files.WriteFontFile("bridge-font.fnt", {{'A', 5, 7}, {'B', 6, 7}});
  Load(R"(<AssetGroup Type="Font">
    <Font Name="Square" File="bridge-square.tga" LoadFlags="20"/>
    <Font Name="File" File="bridge-font.fnt" LoadFlags="4"/>
    <Font Name="Missing" File="bridge-nowhere.fnt" LoadFlags="4"/>
  </AssetGroup>)");
  EXPECT_EQ(Object(AssetFont, "Missing"), nullptr);
  auto* square = static_cast<KAssetFont*>(Object(AssetFont, "Square"));
  auto* file = static_cast<KAssetFont*>(Object(AssetFont, "File"));
  ASSERT_NE(square, nullptr);
  ASSERT_NE(file, nullptr);
  // The kind is given once as "font" and once as "Font", since its case must not matter.
  auto* squareFont = static_cast<KBasicFont*>(square->GetData("font"));
  auto* fileFont = static_cast<KBasicFont*>(file->GetData("Font"));
  ASSERT_NE(squareFont, nullptr);
  ASSERT_NE(fileFont, nullptr);
  EXPECT_NE(squareFont->Flags() & Vellor::kFontSquare, 0);
  EXPECT_EQ(squareFont->LetterCount(), 256u);  // 16 rows of codes 0 to 255
  EXPECT_EQ(fileFont->Flags() & Vellor::kFontSquare, 0);
  EXPECT_EQ(fileFont->LetterCount(), 2u);
  EXPECT_EQ(fileFont->FindLetter('B')->width, 6);
  // The font whose file is missing leaves nothing in the renderer's list.
  EXPECT_EQ(renderer.Fonts().size(), 2u);
}

// Fonts named twice with the same file, load flags and colour key (the GUI's font and
// the GUI's default font) are read and built once; any difference makes a font of its own.
TEST_F(AssetBridge, FontsOfTheSameFileFlagsAndKeyAreOneFont) {
  ASSERT_TRUE(files.WriteBarImage("bridge-square.tga", 256));
  Load(R"(<AssetGroup Type="Font">
    <Font Name="GUI" File="bridge-square.tga" LoadFlags="30" ColorKey="0"/>
    <Font Name="GUI.Default" File="bridge-square.tga" LoadFlags="30" ColorKey="0"/>
    <Font Name="Keyed" File="bridge-square.tga" LoadFlags="30" ColorKey="FF00FF"/>
    <Font Name="Flagged" File="bridge-square.tga" LoadFlags="20" ColorKey="0"/>
  </AssetGroup>)");
  // Null stands both for an entry without an object and for an object without a font.
  auto fontOf = [&](const char* name) {
    auto* object = static_cast<KAssetFont*>(Object(AssetFont, name));
    return object ? object->font : nullptr;
  };
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  // GUI and Keyed differ only in the colour key, GUI and Flagged only in the load flags, so each
  // part of the comparison is tested alone. Keyed and Flagged differ in both.
  const Case cases[] = {
      {"GUI", "GUI.Default", true},
      {"GUI", "Keyed", false},
      {"GUI", "Flagged", false},
      {"Keyed", "Flagged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " and " + c.second);
    // Without these two checks, a pair of fonts that both failed to load would compare equal and
    // pass as shared.
    ASSERT_NE(fontOf(c.first), nullptr);
    ASSERT_NE(fontOf(c.second), nullptr);
    EXPECT_EQ(fontOf(c.first) == fontOf(c.second), c.same);
  }
  // Four names, of which two share a font.
  EXPECT_EQ(renderer.Fonts().size(), 3u);
  // rfind with position 0 tests for a prefix. Three loads for four names show that the shared
  // image is not read a second time.
  EXPECT_EQ(std::count_if(renderer.calls.begin(), renderer.calls.end(),
                          [](const std::string& call) { return call.rfind("LoadTexture", 0) == 0; }),
            3);
  // Unloading deletes the objects and leaves the shared font to the renderer.
  renderer.UnloadAssets();
  EXPECT_EQ(renderer.Fonts().size(), 3u);
}

// Unlike an image entry, which keeps the program's object, a font entry gets a new object and the
// old one is deleted.
TEST_F(AssetBridge, AFontObjectThatTheProgramMadeIsReplaced) {
  files.WriteFontFile("bridge-font.fnt", {{'A', 5, 7}});
  int deletions = 0;
  ASSERT_TRUE(loader.LoadProjectText(R"(<AssetProject><AssetGroup Type="Font">
    <Font Name="GUI.Default" File="bridge-font.fnt"/></AssetGroup></AssetProject>)",
                                     "bridge test"));
  // The object is an image put into a font entry, so it cannot take a font.
  loader.SetData(AssetFont, 0, new ProgramAsset(&deletions));
  renderer.LoadAssets();
  EXPECT_EQ(deletions, 1);
  // A dynamic_cast, because the entry held an object of another class before; a static_cast would
  // hide it if that object were still there.
  auto* object = dynamic_cast<KAssetFont*>(Object(AssetFont, "GUI.Default"));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->font, renderer.Fonts().at(0));
}

TEST_F(AssetBridge, LoadingAndUnloadingAreAnnouncedAndUnloadingEmptiesEveryEntry) {
  Load(R"(<AssetGroup Type="Image"><Image Name="Sheet" File="bridge-sheet.tga"/></AssetGroup>
    <AssetGroup Type="ImageSection"><Section Name="Part" Image="Sheet" W="8" H="8"/></AssetGroup>)");
  // Comparing the whole list also shows that the notice is sent only once.
  EXPECT_EQ(gui.messages, std::vector<std::string>{"AssetLoader.AssetsLoaded"});
  renderer.UnloadAssets();
  EXPECT_EQ(gui.messages.back(), "AssetLoader.AssetsUnloaded");
  EXPECT_EQ(loader.GetData(AssetImage, 0), nullptr);
  EXPECT_EQ(loader.GetData(AssetImageSection, 0), nullptr);
  // The textures stay with the renderer.
  EXPECT_EQ(renderer.Textures().size(), 1u);
}

TEST_F(AssetBridge, WithoutALoaderNothingIsBuiltOrAnnounced) {
  // The project is parsed first, so there is an entry that would be built if the bridge still
  // reached the loader.
  ASSERT_TRUE(loader.LoadProjectText(R"(<AssetProject><AssetGroup Type="Image">
    <Image Name="Sheet" File="bridge-sheet.tga"/></AssetGroup></AssetProject>)",
                                     "bridge test"));
  // The service is taken away after the renderer was attached, so the removal has to take effect
  // on an environment already in use. The GUI stays registered and would receive any notice.
  environment.RemoveService("AssetLoader");
  renderer.LoadAssets();
  renderer.UnloadAssets();
  EXPECT_TRUE(gui.messages.empty());
  EXPECT_EQ(loader.GetData(AssetImage, 0), nullptr);
  EXPECT_TRUE(renderer.Textures().empty());
}

}  // namespace
