// The asset bridge and text on a real device: fonts from a font file and a square-cell
// image written by the test, the default font drawn by GDI, mip-level files of image
// assets, the window styles around full screen, and resources that stay as many over
// resets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/services/Environment.h"
#include "renderer_d3d9/assets/RendererAssets.h"
#include "renderer_d3d9/device/CDX9RenderClass.h"
#include "renderer_d3d9/gdi/WinGPage.h"
#include "tests/renderer_d3d9/assets/ProgramFolderFiles.h"
#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

namespace {

using Korvo::Asset::AssetFont;
using Korvo::Asset::AssetImage;

constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

constexpr const char* kFontProject = R"(<AssetProject><AssetGroup Type="Font">
  <Font Name="Cells" File="vellor-cells.tga" LoadFlags="20"/>
  <Font Name="Letters" File="vellor-letters.fnt" LoadFlags="4"/>
</AssetGroup></AssetProject>)";

// Vellor.dll with the two fixture fonts of kFontProject loaded at Create.
class VellorText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(harness.renderer, nullptr) << "Vellor.dll or its GetInterface is missing";
    ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
    files.WriteFontFile("vellor-letters.fnt", {{'A', 6, 8}});
    ASSERT_TRUE(harness.assets.LoadProjectText(kFontProject, "text test"));
    ASSERT_TRUE(renderer().Create(160, 120, 32, window.handle, false, VellorHarness::Environment()));
  }
  KRenderer& renderer() { return *harness.renderer; }
  KFont* AssetFontNamed(const char* name) {
    Korvo::Asset::KAsset* object = harness.assets.Find(AssetFont, name);
    return object ? static_cast<KFont*>(object->GetData("Font")) : nullptr;
  }
  // The text in white at (20, 30) over the clear colour.
  Screenshot ShootText(const char* shot, KFont* font, const char* text) {
    VellorHarness::RemoveProgramFile(shot);
    EXPECT_TRUE(harness.Frame(shot, [&](KRenderer& r) {
      r.SetState(RenderStateType::ClearColour, static_cast<int>(kClear), 0);
      r.Clear(true, true);
      r.SetState(RenderStateType::DepthTest, StateOff, 0);
      r.SetState(RenderStateType::Lighting, StateOff, 0);
      r.SetState(RenderStateType::Cull, CullNone, 0);
      r.SetBlendPreset(BlendPreset::AlphaTested);
      r.RenderText(font, 20, 30, text, kWhite, 0.0f);
    }));
    return Screenshot(VellorHarness::ReadProgramFile(shot));
  }

  TestWindow window{160, 120};
  VellorHarness harness;
  RendererTest::ProgramFolderFiles files{harness.images};
};

TEST_F(VellorText, LettersOfAFontFileAndOfASquareCellImageReachTheScreen) {
  struct Case {
    const char* font;
    int right;   // last lit column
    int bottom;  // last lit row
  } cases[] = {
      {"Letters", 25, 37},  // a 6 by 8 letter
      {"Cells", 23, 45},    // the four lit columns of a 16-pixel cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    KFont* font = AssetFontNamed(c.font);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->TextWidth("A"), c.right - 20 + 1);
    const Screenshot shot = ShootText("vellor-text.tga", font, "A");
    ASSERT_EQ(shot.width, 160);
    EXPECT_EQ(shot.At(20, 30), kWhite & 0xFFFFFF);
    EXPECT_EQ(shot.At(c.right, c.bottom), kWhite & 0xFFFFFF);
    EXPECT_EQ(shot.At(c.right + 1, c.bottom), kClear & 0xFFFFFF);
    EXPECT_EQ(shot.At(c.right, c.bottom + 1), kClear & 0xFFFFFF);
    EXPECT_EQ(shot.At(19, 30), kClear & 0xFFFFFF);
  }
}

TEST_F(VellorText, TheDefaultFontIsDrawnByGdiAndKeepsItsLettersOverResets) {
  KFont* font = renderer().CreateDefaultFont();
  ASSERT_NE(font, nullptr);
  const int width = font->TextWidth("HH");
  EXPECT_GT(width, 4);
  EXPECT_GT(font->TextHeight("H"), 4);
  auto litPixels = [&](const char* shotName) {
    const Screenshot shot = ShootText(shotName, font, "HH");
    int lit = 0;
    for (int y = 30; y < 30 + 16; ++y)
      for (int x = 20; x < 20 + width; ++x) lit += shot.At(x, y) == (kWhite & 0xFFFFFF);
    EXPECT_EQ(shot.At(20 + width + 4, 35), kClear & 0xFFFFFF);
    return lit;
  };
  const int before = litPixels("vellor-default.tga");
  EXPECT_GT(before, 8);
  for (int size : {200, 120, 160}) {
    window.Resize(size, size * 3 / 4);
    ASSERT_TRUE(renderer().OnWindowChanged());
  }
  EXPECT_EQ(litPixels("vellor-default.tga"), before);
  renderer().DestroyFont(font);
}

TEST_F(VellorText, FullScreenStylesAreTakenAndGivenBack) {
  const LONG windowed = window.Style();
  renderer().AdjustWindowForMode(window.handle, false);
  EXPECT_EQ(window.Style() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  renderer().AdjustWindowForMode(window.handle, true);
  const LONG mask = ~static_cast<LONG>(WS_VISIBLE);
  EXPECT_EQ(window.Style() & mask, windowed & mask);
  renderer().AdjustWindowForMode(nullptr, false);  // no window: nothing
}

TEST(WinGPage, GdiAndThePageShareTheirPixels) {
  Qor::Graphic::WinGPage page;
  ASSERT_TRUE(page.Create(nullptr, 40, 20, 32));
  HDC dc = static_cast<HDC>(page.DeviceContext());
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT box{5, 6, 10, 9};
  FillRect(dc, &box, red);
  DeleteObject(red);
  GdiFlush();
  auto pixel = [&page](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(page.pixels + y * page.pitch)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(5, 6), 0xFF0000u);
  EXPECT_EQ(pixel(9, 8), 0xFF0000u);
  EXPECT_EQ(pixel(10, 8), 0u);
  EXPECT_EQ(pixel(9, 9), 0u);
  page.PutPixel(30, 15, 0x0000FF, true);
  EXPECT_EQ(GetPixel(dc, 30, 15), RGB(0, 0, 255));
  page.Release();
  EXPECT_EQ(page.DeviceContext(), nullptr);
}

// The device class itself, for what only it can show: its textures' mip files and its
// resource lists.
class AssetDevice : public ::testing::Test {
 protected:
  AssetDevice() {
    Qor::Graphic::RegisterStandardCodecs(images);
    environment.SetService("ImageLoader", &images);
    environment.SetService("AssetLoader", &assets);
  }
  ~AssetDevice() override {
    renderer.UnloadAssets();
    renderer.Release();
  }
  bool Create(const char* project) {
    return assets.LoadProjectText(project, "device test") &&
           renderer.Create(160, 120, 32, window.handle, false, &environment);
  }
  CDX9Texture* TextureOf(const char* image) {
    auto* object = static_cast<Korvo::Asset::KAssetImage*>(assets.Find(AssetImage, image));
    return object ? dynamic_cast<CDX9Texture*>(object->texture) : nullptr;
  }

  Qor::Service::Environment environment;
  Qor::Graphic::ImageFormatManager images;
  Korvo::Asset::KAssetLoader assets;
  TestWindow window{160, 120};
  CDX9RenderClass renderer;
  RendererTest::ProgramFolderFiles files{images};
};

TEST_F(AssetDevice, MipFilesMakeLevelsAndAreKeptForRestoresEvenWhenMissing) {
  ASSERT_TRUE(files.WriteBarImage("vellor-base.tga", 32));
  ASSERT_TRUE(files.WriteBarImage("vellor-mip.tga", 16));
  ASSERT_TRUE(Create(R"(<AssetProject><AssetGroup Type="Image">
    <Image Name="Two" File="vellor-base.tga" MipMap1="vellor-mip.tga" MipMap3="vellor-mip.tga"/>
    <Image Name="One" File="vellor-base.tga"/>
    <Image Name="Lost" File="vellor-base.tga" MipMap1="vellor-nowhere.tga"/>
  </AssetGroup></AssetProject>)"));
  struct Case {
    const char* image;
    int levels;
    std::vector<std::string> mipFiles;
  } cases[] = {
      {"Two", 2, {files.Path("vellor-mip.tga")}},
      {"One", 1, {}},
      {"Lost", 2, {files.Path("vellor-nowhere.tga")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    CDX9Texture* texture = TextureOf(c.image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->mipLevels, c.levels);
    EXPECT_EQ(texture->mipFiles, c.mipFiles);
  }
  // The second level holds the mip file's pixels: its first column is white.
  Qor::Graphic::ImageData level1;
  ASSERT_TRUE(renderer.ImageDataFromTexture(TextureOf("Two"), &level1, 1));
  EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(level1.RowPointer(0))[0], kWhite);
  // A restore reads the mip files again and does not pile them up.
  window.Resize(200, 150);
  ASSERT_TRUE(renderer.OnWindowChanged());
  EXPECT_EQ(TextureOf("Two")->mipFiles.size(), 1u);
}

TEST_F(AssetDevice, TexturesFontPagesAndFontsStayAsManyOverResets) {
  ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
  files.WriteFontFile("vellor-letters.fnt", {{'A', 6, 8}, {'B', 200, 200}, {'C', 200, 200}});
  ASSERT_TRUE(files.WriteBarImage("vellor-base.tga", 32));
  ASSERT_TRUE(Create(R"(<AssetProject>
    <AssetGroup Type="Image"><Image Name="Sheet" File="vellor-base.tga"/></AssetGroup>
    <AssetGroup Type="Font">
      <Font Name="Cells" File="vellor-cells.tga" LoadFlags="20"/>
      <Font Name="Letters" File="vellor-letters.fnt" LoadFlags="4"/>
    </AssetGroup></AssetProject>)"));
  ASSERT_NE(renderer.CreateDefaultFont(), nullptr);
  const std::size_t textures = renderer.Textures().size();
  const std::size_t fonts = renderer.Fonts().size();
  EXPECT_EQ(fonts, 3u);
  EXPECT_GE(textures, 5u);  // the image, the square image, two or more pages, the default font
  for (int size : {200, 120, 180, 160}) {
    window.Resize(size, size * 3 / 4);
    ASSERT_TRUE(renderer.OnWindowChanged());
    EXPECT_EQ(renderer.Textures().size(), textures) << "after a reset to width " << size;
    EXPECT_EQ(renderer.Fonts().size(), fonts);
  }
}

}  // namespace
