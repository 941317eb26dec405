// Real frames from Vellor.dll, loaded as the program loads it: creation and release,
// clearing, states, the viewport as the GUI's clipping, a 2-D quad, screenshots, resets
// and real device loss.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/renderer_d3d9/support/TestWindow.h"
#include "tests/renderer_d3d9/support/VellorHarness.h"

namespace {

using Qor::Graphic::ImageFormat;

constexpr std::uint32_t kClear = 0xFF2080C0;
constexpr std::uint32_t kRed = 0xFFFF0000;

// Fixture around a small window and the renderer from the DLL. SetUp creates no device, so each
// test calls CreateWindowed() itself, or CreateFullScreen() in the derived fixture, before it
// draws.
class VellorDevice : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so renderer() can dereference the
  // pointer unchecked.
  void SetUp() override { ASSERT_NE(harness.renderer, nullptr) << "Vellor.dll or its GetInterface is missing"; }

  bool CreateWindowed(int depth = 32) {
    return renderer().Create(window.width, window.height, depth, window.window.handle, false,
                             VellorHarness::Environment());
  }
  KRenderer& renderer() { return *harness.renderer; }

  // The clear colour, then a red quad with vertex colours only.
  static void ClearAndQuad(KRenderer& r, int x, int y, int w, int h) {
    // The state value is an int, and the cast carries the colour's bits through although
    // 0xFF2080C0 exceeds the largest int.
    r.SetState(RenderStateType::ClearColour, static_cast<int>(kClear), 0);
    r.Clear(true, true);
    r.SetState(RenderStateType::DepthTest, StateOff, 0);
    r.SetState(RenderStateType::Lighting, StateOff, 0);
    r.SetState(RenderStateType::Cull, CullNone, 0);
    r.SetBlendPreset(BlendPreset::VertexColour);
    r.RenderQuad2d(x, y, w, h, kRed, 0, 0, 0, 0.0f);
  }

  // An old picture of the same name is removed first, so a frame that writes nothing cannot pass
  // on an earlier run's file. The check is EXPECT_TRUE because a fatal assertion needs a function
  // returning void.
  Screenshot Shoot(const char* name, int x, int y, int w, int h) {
    VellorHarness::RemoveProgramFile(name);
    EXPECT_TRUE(harness.Frame(name, [&](KRenderer& r) { ClearAndQuad(r, x, y, w, h); }));
    return Screenshot(VellorHarness::ReadProgramFile(name));
  }

  // Declared before the harness, so it is destroyed after it: the window handle stays valid while
  // the harness shuts down.
  struct Window {
    int width = 160;
    int height = 120;
    TestWindow window{160, 120};
  } window;
  VellorHarness harness;
};

TEST(VellorEntry, OneRendererObjectPerAttachAndInterfaceTypeZero) {
  HMODULE module = LoadLibraryA(Qor::AppPath("Vellor.dll").c_str());
  ASSERT_NE(module, nullptr);
  // The detour through void (*)() quiets compilers that warn when GetProcAddress's function type
  // is cast straight to another signature.
  auto getInterface = reinterpret_cast<KRenderer* (*)()>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "GetInterface")));
  auto getInterfaceType =
      reinterpret_cast<int (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(module, "GetInterfaceType")));
  ASSERT_NE(getInterface, nullptr);
  ASSERT_NE(getInterfaceType, nullptr);
  EXPECT_EQ(getInterfaceType(), 0);
  KRenderer* renderer = getInterface();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(getInterface(), renderer);
  EXPECT_FALSE(renderer->IsReady());
  // The renderer's code lives in the DLL, so the pointer must not be used after this.
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(VellorDevice, CreateAndReleaseTwice) {
  ASSERT_TRUE(CreateWindowed());
  EXPECT_TRUE(renderer().IsReady());
  EXPECT_FALSE(renderer().IsFullscreen());
  EXPECT_EQ(renderer().Width(), 160);
  EXPECT_EQ(renderer().Height(), 120);
  EXPECT_EQ(renderer().Format(), ImageFormat::X8R8G8B8);  // the desktop's format
  EXPECT_GT(renderer().ModeCount(), 0);
  // Release() leaves the object usable: BeginScene() then refuses, a second Release() still
  // succeeds, and Create() may follow.
  EXPECT_TRUE(renderer().Release());
  EXPECT_FALSE(renderer().IsReady());
  EXPECT_FALSE(renderer().BeginScene());
  EXPECT_TRUE(renderer().Release());
  // And once more from the start.
  EXPECT_TRUE(CreateWindowed());
  EXPECT_TRUE(renderer().IsReady());
}

TEST_F(VellorDevice, ClearColourAndAQuadInTheScreenshot) {
  ASSERT_TRUE(CreateWindowed());
  const Screenshot shot = Shoot("vellor-quad.tga", 10, 10, 20, 20);
  ASSERT_EQ(shot.width, 160);
  ASSERT_EQ(shot.height, 120);
  // The file holds 24 bits per pixel, so the alpha byte of the colour is masked off: 0xFF2080C0
  // reads back as 0x2080C0.
  EXPECT_EQ(shot.At(0, 0), kClear & 0xFFFFFF);
  EXPECT_EQ(shot.At(159, 119), kClear & 0xFFFFFF);
  // The quad covers 10 to 29 in both directions.
  EXPECT_EQ(shot.At(10, 10), kRed & 0xFFFFFF);
  // Both far edges are exclusive: 10 + 20 = 30 is the first column or row that keeps the clear
  // colour.
  EXPECT_EQ(shot.At(29, 29), kRed & 0xFFFFFF);
  EXPECT_EQ(shot.At(9, 10), kClear & 0xFFFFFF);
  EXPECT_EQ(shot.At(30, 29), kClear & 0xFFFFFF);
  EXPECT_EQ(shot.At(29, 30), kClear & 0xFFFFFF);
}

TEST_F(VellorDevice, ATexturedQuadMapsTexelsToPixelsOneToOne) {
  ASSERT_TRUE(CreateWindowed());
  // 4 by 4 texels, each its own colour.
  Qor::Graphic::ImageData image;
  ASSERT_TRUE(image.CreateData(4, 4, ImageFormat::X8R8G8B8));
  // Red grows with x and green with y, so a swapped axis or a shift by one texel shows: texel (3,
  // 2) is 0xFFC08080.
  auto texel = [](int x, int y) { return 0xFF000000u | (0x40u * x) << 16 | (0x40u * y) << 8 | 0x80u; };
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<std::uint32_t*>(image.Data() + y * image.Pitch())[x] = texel(x, y);
  KTexture* texture = renderer().CreateTexture(4, 4, ImageFormat::X8R8G8B8, 1, false);
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(renderer().CopyDataToTexture(texture, &image, 0, 0));
  const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  // Linear filtering gives the exact texel only when a pixel centre meets a texel centre; drawn
  // half a pixel off, neighbours would blend and this pass would fail.
  for (int filter : {FilterPoint, FilterLinear}) {
    SCOPED_TRACE(filter);
    VellorHarness::RemoveProgramFile("vellor-texels.tga");
    ASSERT_TRUE(harness.Frame("vellor-texels.tga", [&](KRenderer& r) {
      r.Clear(true, true);
      r.SetBlendPreset(BlendPreset::Opaque);
      r.SetState(RenderStateType::MinFilter, filter, 0);
      r.SetState(RenderStateType::MagFilter, filter, 0);
      r.SetTexture(0, texture);
      r.RenderTexturedQuad2d(20, 30, 4, 4, corners, 0xFFFFFFFF, 0, 0, 0, 0.0f);
    }));
    const Screenshot shot(VellorHarness::ReadProgramFile("vellor-texels.tga"));
    ASSERT_EQ(shot.width, 160);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(shot.At(20 + x, 30 + y), texel(x, y) & 0xFFFFFF) << x << "," << y;
  }
  renderer().DestroyTexture(texture);
}

TEST_F(VellorDevice, TheViewportClipsA2dQuad) {
  ASSERT_TRUE(CreateWindowed());
  const Viewport clip{0, 0, 40, 30, 0.0f, 1.0f};
  VellorHarness::RemoveProgramFile("vellor-clip.tga");
  ASSERT_TRUE(harness.Frame("vellor-clip.tga", [&](KRenderer& r) {
    // Clearing before the viewport shrinks gives the pixels outside it a known colour, whatever
    // the Clear inside ClearAndQuad() covers.
    r.SetState(RenderStateType::ClearColour, static_cast<int>(kClear), 0);
    r.Clear(true, true);
    // Inside the lambda this assertion leaves only the lambda, not the test.
    ASSERT_TRUE(r.SetViewport(&clip));
    ClearAndQuad(r, 20, 20, 60, 60);
  }));
  const Screenshot shot(VellorHarness::ReadProgramFile("vellor-clip.tga"));
  ASSERT_EQ(shot.width, 160);
  // The quad spans 20 to 79 both ways; the 40 by 30 viewport leaves columns 20 to 39 and rows 20
  // to 29.
  EXPECT_EQ(shot.At(20, 20), kRed & 0xFFFFFF);
  EXPECT_EQ(shot.At(39, 29), kRed & 0xFFFFFF);
  EXPECT_EQ(shot.At(40, 25), kClear & 0xFFFFFF);
  EXPECT_EQ(shot.At(25, 30), kClear & 0xFFFFFF);
  EXPECT_EQ(shot.At(70, 70), kClear & 0xFFFFFF);
  // A viewport reaching past the back buffer is cut to it.
  const Viewport wide{100, 100, 300, 300, 0.0f, 1.0f};
  // From 100 on, the 160 by 120 back buffer has 60 columns and 20 rows left.
  ASSERT_TRUE(renderer().SetViewport(&wide));
  Viewport kept;
  renderer().GetViewport(&kept);
  EXPECT_EQ(kept.width, 60u);
  EXPECT_EQ(kept.height, 20u);
  const Viewport outside{500, 500, 10, 10, 0.0f, 1.0f};
  // A viewport wholly outside is kept with zero size, not with a negative one or the previous
  // rectangle.
  renderer().SetViewport(&outside);
  renderer().GetViewport(&kept);
  EXPECT_EQ(kept.width, 0u);
  EXPECT_EQ(kept.height, 0u);
}

TEST_F(VellorDevice, ScreenshotsAreWrittenAtTheNextPresentUnderTheLastName) {
  ASSERT_TRUE(CreateWindowed());
  VellorHarness::RemoveProgramFile("vellor-first.tga");
  VellorHarness::RemoveProgramFile("vellor-second.tga");
  EXPECT_TRUE(renderer().SaveScreenshot("vellor-first.tga"));
  EXPECT_TRUE(renderer().SaveScreenshot("vellor-second.tga"));
  EXPECT_FALSE(renderer().SaveScreenshot(nullptr));  // leaves the pending name alone
  EXPECT_TRUE(VellorHarness::ReadProgramFile("vellor-second.tga").empty());  // nothing before Present
  // This frame passes no name of its own, so a file can only come from the request made above.
  ASSERT_TRUE(harness.Frame(nullptr, [](KRenderer& r) { ClearAndQuad(r, 0, 0, 1, 1); }));
  EXPECT_TRUE(VellorHarness::ReadProgramFile("vellor-first.tga").empty());
  const std::vector<std::uint8_t> file = VellorHarness::ReadProgramFile("vellor-second.tga");
  ASSERT_EQ(file.size(), 18u + 3u * 160u * 120u);
  const std::vector<std::uint8_t> header(file.begin(), file.begin() + 18);
  const std::vector<std::uint8_t> expected = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 120, 0, 160, 0, 120, 0, 24, 0};
  EXPECT_EQ(header, expected);
  // The name was used up: the next frame writes nothing.
  VellorHarness::RemoveProgramFile("vellor-second.tga");
  ASSERT_TRUE(harness.Frame(nullptr, [](KRenderer& r) { ClearAndQuad(r, 0, 0, 1, 1); }));
  EXPECT_TRUE(VellorHarness::ReadProgramFile("vellor-second.tga").empty());
}

TEST_F(VellorDevice, AResizedWindowResetsTheDeviceAndStatesSurvive) {
  ASSERT_TRUE(CreateWindowed());
  ASSERT_EQ(Shoot("vellor-before.tga", 10, 10, 20, 20).At(15, 15), kRed & 0xFFFFFF);
  // The width grows, shrinks and grows again from 160, with heights 100, 60 and 90, so the back
  // buffer has to follow in both directions.
  for (int size : {200, 120, 180}) {
    window.window.Resize(size, size / 2);
    ASSERT_TRUE(renderer().OnWindowChanged());
    EXPECT_EQ(renderer().Width(), size);
    EXPECT_EQ(renderer().Height(), size / 2);
  }
  // The states are not set again: the reset restored them.
  VellorHarness::RemoveProgramFile("vellor-after.tga");
  ASSERT_TRUE(harness.Frame("vellor-after.tga", [](KRenderer& r) {
    r.Clear(true, true);
    r.RenderQuad2d(10, 10, 20, 20, kRed, 0, 0, 0, 0.0f);
  }));
  const Screenshot shot(VellorHarness::ReadProgramFile("vellor-after.tga"));
  ASSERT_EQ(shot.width, 180);
  EXPECT_EQ(shot.At(15, 15), kRed & 0xFFFFFF);
  // ClearColour was last set in Shoot(), before the three resets, so this pixel shows that it came
  // back.
  EXPECT_EQ(shot.At(100, 50), kClear & 0xFFFFFF);
}

// Creates the device at the screen's current size, so expectations about the picture's size must
// use the system metrics and not fixed numbers.
class VellorFullScreen : public VellorDevice {
 protected:
  bool CreateFullScreen(int depth) {
    return renderer().Create(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), depth,
                             window.window.handle, true, VellorHarness::Environment());
  }
};

// Widening back to eight bits cuts the fraction: 4 * 255 / 31 = 32.9 gives 32, 32 * 255 / 63 =
// 129.5 gives 129, and 23 * 255 / 31 = 189.2 gives 189.
TEST_F(VellorFullScreen, SixteenBitBackBufferInTheScreenshot) {
  ASSERT_TRUE(CreateFullScreen(16));
  EXPECT_TRUE(renderer().IsFullscreen());
  ASSERT_EQ(renderer().Format(), ImageFormat::R5G6B5);
  const Screenshot shot = Shoot("vellor-16.tga", 10, 10, 20, 20);
  ASSERT_EQ(shot.width, GetSystemMetrics(SM_CXSCREEN));
  // 0x2080C0 through R5G6B5 (rounded): red 4 of 31, green 32 of 63, blue 23 of 31.
  EXPECT_EQ(shot.At(0, 0), (32u << 16) | (129u << 8) | 189u);
  EXPECT_EQ(shot.At(15, 15), 0xFF0000u);
  ASSERT_TRUE(renderer().Release());
  // WS_CAPTION is made of two style bits, so the whole mask is compared instead of testing for
  // nonzero.
  EXPECT_EQ(window.window.Style() & WS_CAPTION, static_cast<LONG>(WS_CAPTION));  // the window is back
}

TEST_F(VellorFullScreen, ALostDeviceRecoversAndDrawsAgain) {
  ASSERT_TRUE(CreateFullScreen(32));
  ASSERT_EQ(Shoot("vellor-fs.tga", 10, 10, 20, 20).At(15, 15), kRed & 0xFFFFFF);
  // SendMessageA returns after the window procedure has handled the message, so BeginScene()
  // already meets the deactivated state.
  SendMessageA(window.window.handle, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_FALSE(renderer().BeginScene());
  SendMessageA(window.window.handle, WM_ACTIVATEAPP, TRUE, 0);
  // The reset runs inside BeginScene; states come back with it.
  VellorHarness::RemoveProgramFile("vellor-back.tga");
  ASSERT_TRUE(harness.Frame("vellor-back.tga", [](KRenderer& r) {
    r.Clear(true, true);
    r.RenderQuad2d(10, 10, 20, 20, kRed, 0, 0, 0, 0.0f);
  }));
  const Screenshot shot(VellorHarness::ReadProgramFile("vellor-back.tga"));
  ASSERT_GT(shot.width, 0);
  EXPECT_EQ(shot.At(15, 15), kRed & 0xFFFFFF);
  EXPECT_EQ(shot.At(100, 100), kClear & 0xFFFFFF);
}

}  // namespace
