// The screen: its description, and its background picture drawn through the tiler,
// left to the root for the first top-level screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/data/XMLElement.h"
#include "base/graphic/ImageFormatManager.h"
#include "base/log/DebugLog.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "engine/assets/KAsset.h"
#include "gui/components/Screen.h"
#include "gui/core/GUIComponentDisplayer.h"
#include "tests/gui/FakeAssetLoader.h"
#include "tests/gui/components/TestTexture.h"
#include "tests/support/LogCapture.h"

namespace {

// Two screens stand at the top level of the root, and their order decides who draws the picture:
// the root for the first, in DisplayBackground, and the screen itself for the second, in
// DisplayOnPage. A picture travels from its asset name to a file, from there into textures made by
// the renderer, and ends as section draws in the renderer's record. Tests that expect a picture
// call ProvidePicture before the first drawing. Creation and destruction counts then show when it
// was loaded or dropped.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() {
    root.SetRenderer(&renderer);
    // The order matters: the screen added first is the one whose picture is left to the root.
    root.Add(first);
    root.Add(second);
    second->SetImageName("Sky");
  }
  ~ScreenTest() override {
    // With the error code, remove reports a file system error here instead of throwing out of the
    // destructor. Tests that never saved a picture have no file to remove.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  // An image asset of a picture 300 by 20 saved as a file.
  void ProvidePicture() {
    // Must come before SaveImage, which needs a registered codec to write the file.
    Qor::Graphic::RegisterStandardCodecs(Qor::Graphic::GetImageFormatManager());
    Qor::Graphic::ImageData picture;
    ASSERT_TRUE(picture.CreateData(300, 20, Qor::Graphic::ImageFormat::X8R8G8B8));
    ASSERT_TRUE(Qor::Graphic::GetImageFormatManager().SaveImage(path.c_str(), &picture));
    // The texture supplies only the file name. The tiles expected below follow the saved picture,
    // 300 by 20, not this texture's default 64 by 64.
    file.SetFileName(path.c_str());
    image.texture = &file;
    assets.Put(Korvo::Asset::AssetImage, "Sky", &image);
  }
  std::vector<std::string> PictureDraws() const {
    std::vector<std::string> draws;
    // Tiles are recorded as section draws; anything else the screen draws is left out.
    for (const std::string& call : renderer.Draws())
      if (call.rfind("Section", 0) == 0) draws.push_back(call);
    return draws;
  }

  // Declared before the root and so destroyed after it, which keeps the root's renderer pointer
  // valid while the root and its screens go away.
  GUITest::TextureRenderer renderer;
  GUIComponentDisplayer root;
  // The root owns both screens once they are added; a test that takes them out has to delete them
  // itself.
  GUI::GUIScreen* first = new GUI::GUIScreen();
  GUI::GUIScreen* second = new GUI::GUIScreen();
  GUITest::FakeAssetLoader assets;
  GUITest::TestTexture file;
  Korvo::Asset::KAssetImage image;
  std::string path = (std::filesystem::temp_directory_path() / "gui_screen_picture.bmp").string();
};

TEST_F(ScreenTest, DescriptionNamesThePicture) {
  GUI::GUIScreen screen;
  EXPECT_EQ("Screen", screen.GetClassName());
  EXPECT_TRUE(screen.Edge() & GUI::EdgeNoBackground);
  Qor::Strings::XMLElement element("Screen");
  element.SetAttribute("Image", "Title");
  element.SetAttribute("Width", "640");
  ASSERT_TRUE(screen.ParseXML(&element, Qor::GetEnvironment()));
  EXPECT_EQ("Title", screen.ImageName());
  EXPECT_EQ(640, screen.Width());
  Qor::Strings::XMLElement plain("Screen");
  screen.ParseXML(&plain, Qor::GetEnvironment());
  EXPECT_EQ("", screen.ImageName());
}

TEST_F(ScreenTest, TheFirstTopLevelScreenLeavesItsPictureToTheRoot) {
  // The loader does not know this name, so a lookup by the screen would leave a "not found" line.
  // Its absence shows that the screen did not even try.
  first->SetImageName("Missing");
  LogCapture log;
  first->DisplayOnPage(&root, 0, 0);
  // Where the log cannot be captured this check passes by itself, and the empty list of draws is
  // what remains tested.
  EXPECT_FALSE(LogCapture::kAvailable && log.Contains("not found"));
  EXPECT_TRUE(PictureDraws().empty());
}

// A missing picture is looked for in every frame but reported once.
TEST_F(ScreenTest, AMissingPictureIsLoggedOnce) {
  Qor::ForgetRepeatedLines();
  second->SetImageName("Missing");
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) second->DisplayOnPage(&root, 0, 0);
  EXPECT_EQ(log.Count("GUIScreen::DisplayOnPage Image (Missing) not found"), LogCapture::kAvailable ? 1 : 0);
  EXPECT_TRUE(PictureDraws().empty());
}

TEST_F(ScreenTest, ThePictureIsLoadedOnceAndDrawnInTiles) {
  ProvidePicture();
  second->DisplayOnPage(&root, 10, 20);
  second->DisplayOnPage(&root, 10, 20);
  // The width of 300 is split into tiles of 256 and 44, which makes two textures. Still two after
  // the second frame means that nothing was loaded again.
  EXPECT_EQ(2, renderer.Count("Create"));
  // The second tile starts at 10 + 256 = 266; the two pairs are the two frames.
  const std::vector<std::string> expected = {
      "Section 10,20 256x20 draw 256,20,0 FFFFFFFF", "Section 266,20 44x20 draw 44,20,0 FFFFFFFF",
      "Section 10,20 256x20 draw 256,20,0 FFFFFFFF", "Section 266,20 44x20 draw 44,20,0 FFFFFFFF"};
  EXPECT_EQ(expected, PictureDraws());
}

TEST_F(ScreenTest, AfterTheRendererIsDroppedThePictureIsLoadedAgain) {
  ProvidePicture();
  second->DisplayOnPage(&root, 0, 0);
  // Both tiles are destroyed, and the next drawing makes two new ones, four in all.
  second->DropRendererResources();
  EXPECT_EQ(2, renderer.Count("Destroy"));
  second->DisplayOnPage(&root, 0, 0);
  EXPECT_EQ(4, renderer.Count("Create"));
}

TEST_F(ScreenTest, TheRootDrawsTheFirstScreensPictureAtTheCornerLoadingItOnce) {
  ProvidePicture();
  first->SetImageName("Sky");
  root.DisplayBackground();
  root.DisplayBackground();
  EXPECT_EQ(2, renderer.Count("Create"));
  EXPECT_EQ(2, renderer.Count("Blend 1"));
  const std::vector<std::string> expected = {
      "Section 0,0 256x20 draw 256,20,0 FFFFFFFF", "Section 256,0 44x20 draw 44,20,0 FFFFFFFF",
      "Section 0,0 256x20 draw 256,20,0 FFFFFFFF", "Section 256,0 44x20 draw 44,20,0 FFFFFFFF"};
  EXPECT_EQ(expected, PictureDraws());
}

TEST_F(ScreenTest, TheRootDrawsNoBackgroundUnlessTheFirstTopLevelIsAScreenWithAPicture) {
  ProvidePicture();
  LogCapture log;
  root.DisplayBackground();  // the first screen names no picture
  // RemoveAll takes the components out without deleting them, so second can be added again below.
  root.RemoveAll();
  GUIComponent plain(0, 0, 0, 0, 0);
  plain.SetClassName("Screen");  // the type decides, not the name
  root.Add(&plain);
  // This screen does name a picture, but it is not the first component and so must not supply the
  // background.
  root.Add(second);
  root.DisplayBackground();
  // Also takes out plain, which lives on the stack and must not stay in the tree beyond this test.
  root.RemoveAll();
  root.DisplayBackground();  // no top-level components
  // Not even a blend mode may be set when there is no background.
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_FALSE(LogCapture::kAvailable && log.Contains("not found"));
  // After RemoveAll the tree no longer owns the screens.
  delete first;
  delete second;
}

TEST_F(ScreenTest, TheRootLogsAMissingBackgroundOnce) {
  // A line reported earlier is not logged again, so the memory of such lines is cleared to make
  // the count independent of tests run before.
  Qor::ForgetRepeatedLines();
  first->SetImageName("Missing");
  LogCapture log;
  for (int frame = 0; frame < 3; ++frame) root.DisplayBackground();
  EXPECT_EQ(log.Count("GUIComponentDisplayer::DisplayBackground Image (Missing) not found"),
            LogCapture::kAvailable ? 1 : 0);
  EXPECT_TRUE(PictureDraws().empty());
}

TEST_F(ScreenTest, AtExitTheBackgroundIsDestroyedOnlyThroughItsLoadedRenderer) {
  ProvidePicture();
  first->SetImageName("Sky");
  struct Case {
    const char* name;
    bool loaded;
    int destroyed;
  };
  for (const Case& c : {Case{"renderer loaded", true, 2}, Case{"renderer gone", false, 0}}) {
    SCOPED_TRACE(c.name);
    renderer.Clear();
    // Each round loads the two tiles afresh, because the release in the round before emptied the
    // background.
    root.DisplayBackground();
    // With a null renderer no texture is destroyed through it, but the tiles and the renderer
    // pointer are forgotten all the same.
    root.ReleaseBackground(c.loaded ? &renderer : nullptr);
    EXPECT_EQ(c.destroyed, renderer.Count("Destroy"));
    EXPECT_TRUE(root.Background().Tiles().Tiles().empty());
    EXPECT_EQ(nullptr, root.Background().Tiles().Renderer());
  }
}

TEST_F(ScreenTest, ClonesKeepThePictureName) {
  std::unique_ptr<Korvo::ICloneAble> copy(second->Clone());
  auto* screen = dynamic_cast<GUI::GUIScreen*>(copy.get());
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ("Sky", screen->ImageName());
  EXPECT_EQ("Screen", screen->GetClassName());
}

}  // namespace
