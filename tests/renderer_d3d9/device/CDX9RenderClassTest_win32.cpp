// The device class without a device: what the console's "SwitchRenderer" leaves behind
// (a renderer registered but never created) and a renderer after its release.
#include <gtest/gtest.h>

#include "renderer_d3d9/device/CDX9RenderClass.h"

namespace {

using Qor::Graphic::ImageFormat;

// Shared by the three tests below, so a new device-dependent call on the renderer needs only one
// addition here. The void calls have no expectation of their own: they pass by returning without a
// crash. The EXPECT macros do not stop at a failure, so the whole list runs.
void ExpectEveryDeviceOperationHarmless(CDX9RenderClass& renderer) {
  EXPECT_FALSE(renderer.IsReady());
  EXPECT_FALSE(renderer.BeginScene());
  renderer.EndScene();
  // The result is a signed status, so only a negative value counts as a refusal; zero would fail
  // the test.
  EXPECT_LT(renderer.Present(nullptr, nullptr), 0);
  EXPECT_FALSE(renderer.OnWindowChanged());
  EXPECT_FALSE(renderer.ToggleFullscreen());
  // A filled-in mode comes first, so that a refusal cannot be put down to a null argument; the
  // null case follows.
  DisplayMode mode{640, 480, ImageFormat::X8R8G8B8, true};
  EXPECT_FALSE(renderer.SetMode(&mode));
  EXPECT_FALSE(renderer.SetMode(nullptr));
  renderer.SetVSync(true);
  renderer.SetVSync(false);
  EXPECT_EQ(renderer.Format(), ImageFormat::None);
  Viewport viewport{0, 0, 10, 10, 0.0f, 1.0f};
  EXPECT_FALSE(renderer.SetViewport(&viewport));
  EXPECT_FALSE(renderer.SetSecondViewport(&viewport));
  renderer.Clear(true, true);
  EXPECT_FALSE(renderer.IsTextureFormatSupported(ImageFormat::A8R8G8B8, false));
  EXPECT_EQ(renderer.CreateTexture(16, 16, ImageFormat::A8R8G8B8, 1, false), nullptr);
  EXPECT_EQ(renderer.LoadTexture("none.png", ImageFormat::None, 0, 1), nullptr);
  EXPECT_EQ(renderer.CreateTextureFromImage(nullptr, 1, 0), nullptr);
  renderer.SetTexture(0, nullptr);
  EXPECT_FALSE(renderer.CopyDataToTexture(nullptr, nullptr, 0, 0));
  EXPECT_EQ(renderer.CreateVertexBuffer(VertexBits::MeshLayout), nullptr);
  EXPECT_EQ(renderer.CreateVertexBuffer(4, VertexBits::MeshLayout), nullptr);
  EXPECT_EQ(renderer.CreateVertexBufferFromMesh(nullptr, VertexBits::MeshLayout), nullptr);
  renderer.DestroyVertexBuffer(nullptr);
  EXPECT_FALSE(renderer.RenderVertexBuffer(nullptr, 0, 0));
  EXPECT_FALSE(renderer.RenderMesh(nullptr));
  const int p1[2] = {1, 2}, p2[2] = {3, 4}, p3[2] = {5, 6};
  const float f1[3] = {0, 0, 0}, f2[3] = {1, 0, 0}, f3[3] = {0, 1, 0}, f4[3] = {1, 1, 0};
  const float tex[8] = {};
  renderer.RenderLine2d(p1, p2, 1, 0, 0.0f);
  renderer.RenderLine3d(f1, f2, 1, 0);
  renderer.RenderTexturedTriangle2d(p1, p2, p3, tex, 1, 0, 0, 0.0f);
  renderer.RenderTexturedTriangle3d(f1, f2, f3, tex, 1, 0, 0);
  renderer.RenderTexturedQuad2d(0, 0, 4, 4, tex, 1, 0, 0, 0, 0.0f);
  renderer.RenderQuad2dCorners(tex, tex, 1, 0, 0, 0, 0.0f);
  renderer.RenderQuad2dFloat(0, 0, 4, 4, tex, 1, 0, 0, 0, 0.0f);
  renderer.RenderTexturedQuad3d(f1, f2, f3, f4, tex, 1, 0, 0, 0);
  renderer.RenderQuad3dTexRect(f1, f2, f3, f4, 0, 0, 1, 1, 1, 0, 0, 0);
  renderer.SetBlendPreset(BlendPreset::AlphaBlend);
  // Unlike its neighbours, this call is expected to return true even with no device; only the null
  // name is refused.
  EXPECT_TRUE(renderer.SaveScreenshot("never.tga"));
  EXPECT_FALSE(renderer.SaveScreenshot(nullptr));
}

TEST(RendererWithoutDevice, EveryOperationIsHarmlessBeforeCreate) {
  CDX9RenderClass renderer;
  ExpectEveryDeviceOperationHarmless(renderer);
  // Kept values are kept for the device to come; refused ones are not.
  EXPECT_TRUE(renderer.SetState(RenderStateType::Fog, StateOn, 0));
  // The refused value must leave the accepted one in place: the cache is read next and still has
  // to hold StateOn, not BlendOne.
  EXPECT_FALSE(renderer.SetState(RenderStateType::Fog, BlendOne, 0));
  EXPECT_EQ(renderer.CachedStates().at({static_cast<int>(RenderStateType::Fog), 0}), StateOn);
  Material material;
  EXPECT_TRUE(renderer.SetMaterial(&material));
  EXPECT_EQ(renderer.Width(), 0);
  float offset[2];
  renderer.PixelOffset(offset);
  // Exact comparison works because -0.5 has an exact binary form.
  EXPECT_EQ(offset[0], -0.5f);
  EXPECT_EQ(offset[1], -0.5f);
}

TEST(RendererWithoutDevice, ReleaseTwiceAndAfterwardsHarmless) {
  CDX9RenderClass renderer;
  EXPECT_TRUE(renderer.Release());
  EXPECT_TRUE(renderer.Release());
  ExpectEveryDeviceOperationHarmless(renderer);
}

TEST(RendererWithoutDevice, CreateWithoutDirect3DOrWindowFails) {
  CDX9RenderClass renderer;
  // The cast gives the lambda the return type IDirect3D9* instead of std::nullptr_t.
  renderer.SetDirect3DFactory([] { return static_cast<IDirect3D9*>(nullptr); });
  EXPECT_FALSE(renderer.Create(64, 48, 32, nullptr, false, nullptr));
  // Create gets the same arguments as before, but the factory now asks the real runtime. Where
  // that yields an object, the refusal has to come from the null arguments.
  renderer.SetDirect3DFactory([] { return Direct3DCreate9(D3D_SDK_VERSION); });
  EXPECT_FALSE(renderer.Create(64, 48, 32, nullptr, false, nullptr));
  EXPECT_FALSE(renderer.IsReady());
  ExpectEveryDeviceOperationHarmless(renderer);
}

}  // namespace
