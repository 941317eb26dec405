// The asset bridge and text on a real device: fonts from a font file and a square-cell
// image written by the test, the default font drawn by GDI, mip-level files of image
// assets, the window styles around full screen, resources that stay as many over resets
// and fonts that take their pages with them, and what the game holds over real losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/services/Environment.h"
#include "renderer_d3d9/assets/RendererAssets.h"
#include "renderer_d3d9/device/CDX9RenderClass.h"
#include "renderer_d3d9/gdi/WinGPage.h"
#include "renderer_d3d9/resources/KVertexBuffer.h"
#include "tests/renderer_d3d9/assets/ProgramFolderFiles.h"
#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

namespace {

using Korvo::Asset::AssetFont;
using Korvo::Asset::AssetImage;

// Far from white and from black, so that untouched background is easy to tell from a letter or
// from an undrawn frame. Screenshots are compared without alpha, hence the & 0xFFFFFF in the
// tests.
constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The file names must match those that SetUp writes. LoadFlags 20 selects the square-cell image
// and 4 the font file.
constexpr const char* kFontProject = R"(<AssetProject><AssetGroup Type="Font">
  <Font Name="Cells" File="vellor-cells.tga" LoadFlags="20"/>
  <Font Name="Letters" File="vellor-letters.fnt" LoadFlags="4"/>
</AssetGroup></AssetProject>)";

// Vellor.dll with the two fixture fonts of kFontProject loaded at Create.
class VellorText : public ::testing::Test {
 protected:
  // The order matters: Create loads the assets, so the files must be on disk and the project
  // parsed before it. A fatal failure here keeps the test body from running.
  void SetUp() override {
    ASSERT_NE(harness.renderer, nullptr) << "Vellor.dll or its GetInterface is missing";
    ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
    files.WriteFontFile("vellor-letters.fnt", {{'A', 6, 8}});
    ASSERT_TRUE(harness.assets.LoadProjectText(kFontProject, "text test"));
    ASSERT_TRUE(renderer().Create(160, 120, 32, window.handle, false, VellorHarness::Environment()));
  }
  // May be used only after SetUp has found the renderer to be there.
  KRenderer& renderer() { return *harness.renderer; }
  KFont* AssetFontNamed(const char* name) {
    Korvo::Asset::KAsset* object = harness.assets.Find(AssetFont, name);
    return object ? static_cast<KFont*>(object->GetData("Font")) : nullptr;
  }
  // The text in white at (20, 30) over the clear colour.
  Screenshot ShootText(const char* shot, KFont* font, const char* text) {
    return harness.ShootText(shot, kClear, font, 20, 30, text, kWhite);
  }

  // Members are destroyed in reverse order: the fixture files go first, then the harness with its
  // renderer, and the window that the renderer draws into goes last. The files also refer to the
  // harness's image loader.
  TestWindow window{160, 120};
  VellorHarness harness;
  RendererTest::ProgramFolderFiles files{harness.images};
};

// Text starts at (20, 30), so a letter 6 wide and 8 high lights columns 20 to 25 and rows 30 to
// 37. A square cell lights its four white columns, 20 to 23, over all 16 rows, 30 to 45.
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
    // 25 - 20 + 1 = 6 for the font file and 23 - 20 + 1 = 4 for the cell: a square-cell letter is
    // as wide as its lit columns, not as the 16 pixels of its cell.
    EXPECT_EQ(font->TextWidth("A"), c.right - 20 + 1);
    const Screenshot shot = ShootText("vellor-text.tga", font, "A");
    // Fatal, so that a missing or wrongly sized picture stops the test before its pixels are
    // compared.
    ASSERT_EQ(shot.width, 160);
    EXPECT_EQ(shot.At(20, 30), kWhite & 0xFFFFFF);
    // The last lit pixel and its neighbours to the right and below fix the letter's size exactly;
    // the pixel at (19, 30) fixes its left edge.
    EXPECT_EQ(shot.At(c.right, c.bottom), kWhite & 0xFFFFFF);
    EXPECT_EQ(shot.At(c.right + 1, c.bottom), kClear & 0xFFFFFF);
    EXPECT_EQ(shot.At(c.right, c.bottom + 1), kClear & 0xFFFFFF);
    EXPECT_EQ(shot.At(19, 30), kClear & 0xFFFFFF);
  }
}

// The system's font decides the exact shapes, so the test asks only for plausible sizes and then
// compares the font with itself before and after the resets.
TEST_F(VellorText, TheDefaultFontIsDrawnByGdiAndKeepsItsLettersOverResets) {
  KFont* font = renderer().CreateDefaultFont();
  ASSERT_NE(font, nullptr);
  const int width = font->TextWidth("HH");
  EXPECT_GT(width, 4);
  EXPECT_GT(font->TextHeight("H"), 4);
  // Counts the pure white pixels in a box as wide as the text and 16 rows high. Blended edge
  // pixels are not counted. The point 4 pixels past the text must show the background, so nothing
  // may be drawn beyond the measured width.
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
  // The windows are 200 by 150, 120 by 90 and finally 160 by 120, the size at the start, so the
  // last picture can be compared with the first.
  for (int size : {200, 120, 160}) {
    window.Resize(size, size * 3 / 4);
    ASSERT_TRUE(renderer().OnWindowChanged());
  }
  // A font page that came back empty or damaged after a reset would change the count.
  EXPECT_EQ(litPixels("vellor-default.tga"), before);
  renderer().DestroyFont(font);
}

TEST_F(VellorText, FullScreenStylesAreTakenAndGivenBack) {
  // Taken before the first change, as this is what the second call has to restore.
  const LONG windowed = window.Style();
  // The flag tells whether the mode is windowed: false takes the caption and the sizing frame away
  // and leaves a popup window, true gives the old styles back.
  renderer().AdjustWindowForMode(window.handle, false);
  EXPECT_EQ(window.Style() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_POPUP);
  renderer().AdjustWindowForMode(window.handle, true);
  // Visibility is left out of the comparison, which concerns only the other styles.
  const LONG mask = ~static_cast<LONG>(WS_VISIBLE);
  EXPECT_EQ(window.Style() & mask, windowed & mask);
  renderer().AdjustWindowForMode(nullptr, false);  // no window: nothing
}

// Leaves a pattern in the stack below the caller, where a callee's locals will lie.
__attribute__((noinline)) void DirtyTheStack() {
  // Volatile keeps the compiler from dropping writes to an array that nobody reads. With 0xA5 in
  // every byte, a callee's local that was never filled in holds obvious rubbish instead of zeros
  // that happen to look right.
  volatile std::uint8_t junk[8192];
  for (std::size_t i = 0; i < sizeof junk; ++i) junk[i] = 0xA5;
}

TEST(WinGPage, PagesOfEightBitsOrFewerTakeTheirColoursFromTheContextsPalette) {
  // The stock default palette has 20 entries, and the fatal check makes sure that all of them were
  // read before they serve as the expected colours.
  PALETTEENTRY standard[20] = {};
  ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, standard), 20u);
  for (int depth : {1, 4, 8}) {
    SCOPED_TRACE(depth);
    Qor::Graphic::WinGPage page;
    // Called right before Create, so that a colour table built there on the stack starts out full
    // of the pattern and any entry left unset fails the comparison.
    DirtyTheStack();
    ASSERT_TRUE(page.Create(nullptr, 8, 8, depth));
    RGBQUAD table[256] = {};
    // Reads the colour table of the bitmap selected into the page's device context.
    const UINT entries = GetDIBColorTable(static_cast<HDC>(page.DeviceContext()), 0, 256, table);
    // 1 << depth gives 2, 16 and 256 entries. The loop below then compares 2, 16 and 20 of them,
    // since the palette has no colours for the rest.
    ASSERT_EQ(entries, 1u << depth);
    // Pixel value i shows entry i of the context's palette (the standard one of 20).
    for (UINT i = 0; i < std::min(entries, 20u); ++i) {
      EXPECT_EQ(table[i].rgbRed, standard[i].peRed) << i;
      EXPECT_EQ(table[i].rgbGreen, standard[i].peGreen) << i;
      EXPECT_EQ(table[i].rgbBlue, standard[i].peBlue) << i;
    }
  }
}

// Drawing by GDI must be visible in the page's memory, and a pixel written into that memory must
// be visible to GDI.
TEST(WinGPage, GdiAndThePageShareTheirPixels) {
  Qor::Graphic::WinGPage page;
  ASSERT_TRUE(page.Create(nullptr, 40, 20, 32));
  HDC dc = static_cast<HDC>(page.DeviceContext());
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // FillRect leaves out the right and bottom edges, so this fills columns 5 to 9 and rows 6 to 8.
  // Pixels (10, 8) and (9, 9) lie just outside and keep the black of a new page.
  RECT box{5, 6, 10, 9};
  FillRect(dc, &box, red);
  DeleteObject(red);
  // GDI may hold drawing calls back in a batch; they have to be carried out before the memory is
  // read directly.
  GdiFlush();
  // The pitch counts bytes, so the row is found before the cast to 32-bit pixels and x is applied
  // after it. The top byte is masked off because GDI does not maintain it.
  auto pixel = [&page](int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(page.pixels + y * page.pitch)[x] & 0xFFFFFF;
  };
  EXPECT_EQ(pixel(5, 6), 0xFF0000u);
  EXPECT_EQ(pixel(9, 8), 0xFF0000u);
  EXPECT_EQ(pixel(10, 8), 0u);
  EXPECT_EQ(pixel(9, 9), 0u);
  // The page stores red in the high colour byte, while a GDI COLORREF stores it in the low one.
  // The same blue is therefore 0x0000FF here and RGB(0, 0, 255), or 0xFF0000, in the answer of
  // GetPixel.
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
  // Assets are unloaded before the device is released because their objects point at textures that
  // the renderer owns. Both happen before the members, the loader and the window among them, are
  // destroyed.
  ~AssetDevice() override {
    renderer.UnloadAssets();
    renderer.Release();
  }
  // The project is parsed first, because Create builds the assets it lists. When parsing fails, no
  // device is made.
  bool Create(const char* project) {
    return assets.LoadProjectText(project, "device test") &&
           renderer.Create(160, 120, 32, window.handle, false, &environment);
  }
  // Uses the current size of the desktop, which is a size the display is known to support.
  bool CreateFullScreen(const char* project) {
    return assets.LoadProjectText(project, "device test") &&
           renderer.Create(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 32, window.handle, true,
                           &environment);
  }
  // The caller must pair Data with kind, since the cast checks nothing: "Section" goes with
  // Korvo::SectionData and "Font" with KFont. An entry without an object gives null.
  template <class Data>
  Data* AssetData(std::int32_t type, const char* name, const char* kind) {
    Korvo::Asset::KAsset* object = assets.Find(type, name);
    return object ? static_cast<Data*>(object->GetData(kind)) : nullptr;
  }
  // One frame drawn by draw, read back through a screenshot; empty when it was skipped.
  template <class Draw>
  std::vector<std::uint8_t> Shoot(const char* name, Draw draw) {
    // A file left from an earlier call is removed first, or it could be taken for the new picture
    // when no new one is saved.
    VellorHarness::RemoveProgramFile(name);
    // A refused scene means that the device is not usable now. The empty result is how the loss
    // test recognises a skipped frame.
    if (!renderer.BeginScene()) return {};
    draw();
    renderer.EndScene();
    // Saved after the scene is complete and before Present, as the back buffer's contents need not
    // survive presenting.
    renderer.SaveScreenshot(name);
    renderer.Present(nullptr, nullptr);
    std::vector<std::uint8_t> file = VellorHarness::ReadProgramFile(name);
    VellorHarness::RemoveProgramFile(name);
    return file;
  }
  // Null when the entry has no object, when the object has no texture, or when the texture is of
  // another class.
  CDX9Texture* TextureOf(const char* image) {
    auto* object = static_cast<Korvo::Asset::KAssetImage*>(assets.Find(AssetImage, image));
    return object ? dynamic_cast<CDX9Texture*>(object->texture) : nullptr;
  }

  // The order of the members matters: the renderer is destroyed before the window, the loader and
  // the services it uses, and files refers to images.
  Qor::Service::Environment environment;
  Qor::Graphic::ImageFormatManager images;
  Korvo::Asset::KAssetLoader assets;
  TestWindow window{160, 120};
  CDX9RenderClass renderer;
  RendererTest::ProgramFolderFiles files{images};
};

TEST_F(AssetDevice, MipFilesMakeLevelsAndAreKeptForRestoresEvenWhenMissing) {
  // The base is 32 pixels wide, so its second level is 16 wide, the size of the mip file.
  ASSERT_TRUE(files.WriteBarImage("vellor-base.tga", 32));
  ASSERT_TRUE(files.WriteBarImage("vellor-mip.tga", 16));
  ASSERT_TRUE(Create(R"(<AssetProject><AssetGroup Type="Image">
    <Image Name="Two" File="vellor-base.tga" MipMap1="vellor-mip.tga" MipMap3="vellor-mip.tga"/>
    <Image Name="One" File="vellor-base.tga"/>
    <Image Name="Lost" File="vellor-base.tga" MipMap1="vellor-nowhere.tga"/>
  </AssetGroup></AssetProject>)"));
  // MipMap2 is not named for Two, so MipMap3 adds neither a level nor a file. Lost keeps its
  // second level and the name of the unreadable file, so a later restore can try it again.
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
  // The new window size forces a reset, and with it a restore of the textures.
  ASSERT_TRUE(renderer.OnWindowChanged());
  EXPECT_EQ(TextureOf("Two")->mipFiles.size(), 1u);
}

TEST_F(AssetDevice, TexturesFontPagesAndFontsStayAsManyOverResets) {
  ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
  // B and C are so large that they do not fit on one page, so the font needs more than one
  // texture.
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
  // 1 + 1 + 2 + 1 = 5, a lower bound because the number of pages may be higher.
  EXPECT_GE(textures, 5u);  // the image, the square image, two or more pages, the default font
  // The window grows and shrinks and ends at its first width. A restore that made new textures
  // beside the old ones would raise the count after a reset.
  for (int size : {200, 120, 180, 160}) {
    window.Resize(size, size * 3 / 4);
    ASSERT_TRUE(renderer.OnWindowChanged());
    EXPECT_EQ(renderer.Textures().size(), textures) << "after a reset to width " << size;
    EXPECT_EQ(renderer.Fonts().size(), fonts);
  }
}


TEST_F(AssetDevice, ADestroyedFontTakesItsPageTexturesWithIt) {
  ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
  files.WriteFontFile("vellor-letters.fnt", {{'A', 6, 8}, {'B', 200, 200}, {'C', 200, 200}});
  // With an empty project there are no fonts at the start, so the list must be empty again after
  // each DestroyFont.
  ASSERT_TRUE(Create("<AssetProject></AssetProject>"));
  const std::string cells = files.Path("vellor-cells.tga");
  const std::string letters = files.Path("vellor-letters.fnt");
  // The fonts are described by functions so that each is made inside the loop, after the textures
  // have been counted.
  struct Case {
    const char* what;
    std::function<KFont*()> make;
  } cases[] = {
      {"the default font", [&] { return renderer.CreateDefaultFont(); }},
      {"a font file of two pages", [&] { return renderer.LoadFont(letters.c_str(), 0); }},
      {"a square-cell image", [&] { return renderer.LoadFontSquare(cells.c_str(), 0x20, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = renderer.Textures().size();
    KFont* font = c.make();
    ASSERT_NE(font, nullptr);
    // Proves that the font did add textures; otherwise the return to the old count would prove
    // nothing.
    EXPECT_GT(renderer.Textures().size(), before);
    renderer.DestroyFont(font);
    EXPECT_EQ(renderer.Textures().size(), before);
    EXPECT_TRUE(renderer.Fonts().empty());
  }
}

TEST_F(AssetDevice, TheConsoleFontMadeAgainAtEveryResizeLeavesNoTextureBehind) {
  ASSERT_TRUE(Create("<AssetProject></AssetProject>"));
  // An unrelated texture that has to survive every round, so the list is never empty and deleting
  // too much shows as well as deleting too little.
  ASSERT_NE(renderer.CreateTexture(32, 32, Qor::Graphic::ImageFormat::A8R8G8B8, 1, false), nullptr);
  // Counted before the first console font is made, so it is the number to return to whenever that
  // font is destroyed.
  const std::size_t textures = renderer.Textures().size();
  KFont* console = renderer.CreateDefaultFont();
  for (int size : {200, 120, 180, 160}) {
    ASSERT_NE(console, nullptr);
    // What the frame does on a resize: reset, then the console's font goes back.
    window.Resize(size, size * 3 / 4);
    ASSERT_TRUE(renderer.OnWindowChanged());
    renderer.DestroyFont(console);
    EXPECT_EQ(renderer.Textures().size(), textures) << "after a resize to width " << size;
    console = renderer.CreateDefaultFont();
    // The default font takes exactly one texture.
    EXPECT_EQ(renderer.Textures().size(), textures + 1);
  }
}

// Asset objects hold pointers to the renderer's textures, so a Create that fails and drops the
// textures must remove the objects as well; otherwise the loader would hand out objects with dead
// pointers.
TEST_F(AssetDevice, AFailedSecondCreateHandsTheAssetsBackBeforeTheirTexturesGo) {
  ASSERT_TRUE(files.WriteBarImage("vellor-base.tga", 32));
  ASSERT_TRUE(Create(R"(<AssetProject>
    <AssetGroup Type="Image"><Image Name="Sheet" File="vellor-base.tga"/></AssetGroup>
    <AssetGroup Type="ImageSection"><Section Name="Left" Image="Sheet" X="0" Y="0" W="8" H="8" Flags="0"/></AssetGroup>
  </AssetProject>)"));
  ASSERT_NE(TextureOf("Sheet"), nullptr);
  EXPECT_FALSE(renderer.Create(160, 120, 32, nullptr, false, &environment));  // no window
  EXPECT_TRUE(renderer.Textures().empty());
  EXPECT_EQ(assets.Find(AssetImage, "Sheet"), nullptr);
  EXPECT_EQ(assets.Find(Korvo::Asset::AssetImageSection, "Left"), nullptr);
  // A good one builds them again.
  ASSERT_TRUE(renderer.Create(160, 120, 32, window.handle, false, &environment));
  // The project is not parsed again: its entries outlived the failed Create, and only their
  // objects had to be rebuilt.
  ASSERT_NE(TextureOf("Sheet"), nullptr);
  EXPECT_EQ(renderer.Textures().size(), 1u);
}

// What the game holds (a sprite sheet with sections, a font file, a square-cell font, a
// vertex buffer and the console's default font) over two real losses of a full-screen
// device: every frame after a loss is the frame before it, pixel for pixel.
TEST_F(AssetDevice, EverythingTheGameHoldsIsDrawnAlikeAfterTwoLosses) {
  // Every pixel has its own colour, so a shifted, swapped or missing part of the sheet changes the
  // picture.
  ASSERT_TRUE(files.WriteSheetImage("vellor-sheet.tga", 64));
  ASSERT_TRUE(files.WriteBarImage("vellor-cells.tga", 256));
  files.WriteFontFile("vellor-letters.fnt", {{'A', 6, 8}, {'B', 9, 12}, {'C', 200, 200}});
  ASSERT_TRUE(CreateFullScreen(R"(<AssetProject>
    <AssetGroup Type="Image"><Image Name="Sheet" File="vellor-sheet.tga"/></AssetGroup>
    <AssetGroup Type="ImageSection">
      <Section Name="Whole" Image="Sheet" X="0" Y="0" W="64" H="64" Flags="0"/>
      <Section Name="Part" Image="Sheet" X="40" Y="20" W="24" H="44" Flags="0"/>
    </AssetGroup>
    <AssetGroup Type="Font">
      <Font Name="Cells" File="vellor-cells.tga" LoadFlags="20"/>
      <Font Name="Letters" File="vellor-letters.fnt" LoadFlags="4"/>
    </AssetGroup></AssetProject>)"));
  ASSERT_TRUE(renderer.IsFullscreen());
  auto* whole = AssetData<Korvo::SectionData>(Korvo::Asset::AssetImageSection, "Whole", "Section");
  auto* part = AssetData<Korvo::SectionData>(Korvo::Asset::AssetImageSection, "Part", "Section");
  KFont* cells = AssetData<KFont>(AssetFont, "Cells", "Font");
  KFont* letters = AssetData<KFont>(AssetFont, "Letters", "Font");
  KFont* console = renderer.CreateDefaultFont();
  ASSERT_TRUE(whole && part && cells && letters && console);
  // Two triangles, hence the six vertices set below. Their positions are already in screen
  // coordinates, so no transform applies.
  KVertexBuffer* buffer = renderer.CreateVertexBuffer(2, VertexBits::PositionRhw | VertexBits::Diffuse);
  ASSERT_NE(buffer, nullptr);
  const float corners[4][3] = {{300, 20, 0}, {360, 20, 0}, {300, 80, 0}, {360, 80, 0}};
  // Corners 0, 1, 2 and 1, 3, 2 make a square from (300, 20) to (360, 80), with the diagonal
  // between corners 1 and 2 shared.
  const int order[6] = {0, 1, 2, 1, 3, 2};
  // Only blue changes: it rises from 0x50 to 0x50 + 5 * 0x20 = 0xF0 and never carries into green.
  // The differing colours make the quad shaded, so vertices restored in the wrong order would
  // show.
  for (std::uint32_t i = 0; i < 6; ++i)
    buffer->SetVertex(i, corners[order[i]], nullptr, 1.0f, 0xFF30C050u + 0x20u * i, nullptr);
  ASSERT_TRUE(buffer->Upload());
  const std::size_t textures = renderer.Textures().size();

  // A reset puts Direct3D 9 render states back to their defaults, so the function sets every state
  // it relies on each time instead of trusting what the last frame left.
  auto draw = [&] {
    renderer.SetState(RenderStateType::ClearColour, static_cast<int>(kClear), 0);
    renderer.Clear(true, true);
    renderer.SetState(RenderStateType::DepthTest, StateOff, 0);
    renderer.SetState(RenderStateType::Lighting, StateOff, 0);
    renderer.SetState(RenderStateType::Cull, CullNone, 0);
    renderer.SetBlendPreset(BlendPreset::AlphaTested);
    renderer.RenderTextureSectionColour2d(10, 10, whole, kWhite, -1, -1, -1, 0.0f);
    renderer.RenderTextureSectionColour2d(90, 10, part, kWhite, -1, -1, 1, 0.0f);  // turned
    renderer.RenderText(letters, 10, 100, "ABBA", kWhite, 0.0f);
    renderer.RenderText(cells, 10, 130, "HELLO", kWhite, 0.0f);
    renderer.RenderText(console, 10, 160, "Console > 123", kWhite, 0.0f);
    // The vertices carry a colour but no texture coordinates, so the quad is blended by its vertex
    // colours.
    renderer.SetBlendPreset(BlendPreset::VertexColour);
    renderer.RenderVertexBuffer(buffer, 0, 0);
  };
  const std::vector<std::uint8_t> before = Shoot("vellor-held.tga", draw);
  const Screenshot shot(before);
  // The quad reaches to column 360, so a narrower screen would cut it off and the pixel checks
  // would not hold.
  ASSERT_GT(shot.width, 360);
  EXPECT_EQ(shot.At(10, 10), 0x000080u);     // the sheet's first pixel
  EXPECT_NE(shot.At(330, 50), kClear & 0xFFFFFF);  // the vertex buffer's quad
  // The second round shows that a restore leaves behind everything that the next restore needs.
  for (int loss = 0; loss < 2; ++loss) {
    SCOPED_TRACE(loss);
    // SendMessageA returns only after the window has handled the message, so the loss is in effect
    // for the next frame without a message loop.
    SendMessageA(window.handle, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(Shoot("vellor-held.tga", draw).empty());  // lost: the frame is skipped
    SendMessageA(window.handle, WM_ACTIVATEAPP, TRUE, 0);
    // Nothing but the activation message comes between the loss and this frame, so the renderer
    // has to restore the device and its contents by itself.
    const std::vector<std::uint8_t> after = Shoot("vellor-held.tga", draw);
    // The saved files are compared byte for byte. As a plain bool, the comparison keeps their
    // contents out of the failure message.
    EXPECT_TRUE(after == before) << "the frame differs after loss " << loss + 1;
    EXPECT_EQ(renderer.Textures().size(), textures);
  }
}

}  // namespace
