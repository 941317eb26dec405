// Sprites per second through the drawing layer's section call (the game's sprite path)
// against a bare Direct3D 9 loop drawing the same quads, one DrawPrimitiveUP each, on the
// same device and texture. Samples alternate; the median of the per-pair ratios is
// printed as "sprites: layer/bare = R". Then the time of one window-size reset with a set
// of textures and the default font alive, and with what the game holds: its generated
// content (sprite sheet and sections, its fonts) loaded through the asset bridge and the
// console's default font.
#include <d3d9.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/io/Path.h"
#include "base/services/Environment.h"
#include "engine/assets/KAssetLoader.h"
#include "renderer_d3d9/device/CDX9RenderClass.h"
#include "renderer_d3d9/resources/CDX9Texture.h"
#include "tests/renderer_d3d9/support/TestWindow.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kPairs = 15;
constexpr int kResetTextures = 48;
constexpr int kGameResets = 10;
// Written by the content generator beside the program.
constexpr char kGameProject[] = "VQ Skywarden.assetproject";

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Waits until the device has done everything issued so far.
void Finish(IDirect3DDevice9* device) {
  IDirect3DQuery9* query = nullptr;
  if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &query))) return;
  query->Issue(D3DISSUE_END);
  while (query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
  }
  query->Release();
}

// Seconds for one scene of kSprites quads drawn by drawOne(i).
double TimeScene(CDX9RenderClass& renderer, const std::function<void(int)>& drawOne) {
  IDirect3DDevice9* device = renderer.Device();
  Finish(device);
  const double start = Now();
  renderer.BeginScene();
  for (int i = 0; i < kSprites; ++i) drawOne(i);
  renderer.EndScene();
  Finish(device);
  return Now() - start;
}

struct Vertex {
  float x, y, z, rhw;
  DWORD colour;
  float u, v;
};

KTexture* MakeTexture(CDX9RenderClass& renderer, int size) {
  Qor::Graphic::ImageData image;
  image.CreateData(size, size, Qor::Graphic::ImageFormat::A8R8G8B8);
  std::fill(image.Data(), image.Data() + image.Pitch() * size, 0xC0);
  KTexture* texture = renderer.CreateTexture(size, size, Qor::Graphic::ImageFormat::A8R8G8B8, 1, false);
  if (texture) renderer.CopyDataToTexture(texture, &image, 0, 0);
  return texture;
}

// Milliseconds of each of count window-size resets, the width alternating.
std::vector<double> TimeResets(CDX9RenderClass& renderer, TestWindow& window, int count) {
  std::vector<double> resets;
  for (int i = 0; i < count; ++i) {
    window.Resize(640 - 16 * (i % 2), 480);
    const double start = Now();
    renderer.OnWindowChanged();
    resets.push_back(1000.0 * (Now() - start));
  }
  return resets;
}

// A renderer of its own holding the game's content and the console font.
void TimeGameResets(TestWindow& window) {
  Qor::Service::Environment environment;
  Qor::Graphic::ImageFormatManager images;
  Korvo::Asset::KAssetLoader assets;
  Qor::Graphic::RegisterStandardCodecs(images);
  environment.SetService("ImageLoader", &images);
  environment.SetService("AssetLoader", &assets);
  CDX9RenderClass renderer;
  if (!assets.LoadProject(Qor::AppPath("%s", kGameProject).c_str()) ||
      !renderer.Create(640, 480, 32, window.handle, false, &environment) || !renderer.CreateDefaultFont()) {
    std::printf("reset: the game's content could not be loaded\n");
    return;
  }
  const std::size_t textures = renderer.Textures().size();
  const std::size_t fonts = renderer.Fonts().size();
  std::printf("reset: %.1f ms with the game's content (%zu textures, %zu fonts with the console font; median of %d)\n",
              Median(TimeResets(renderer, window, kGameResets)), textures, fonts, kGameResets);
  renderer.UnloadAssets();
  renderer.Release();
}

}  // namespace

int main() {
  TestWindow window(640, 480);
  CDX9RenderClass renderer;
  if (!renderer.Create(640, 480, 32, window.handle, false, nullptr)) {
    std::printf("sprites: no device\n");
    return 1;
  }
  KTexture* texture = MakeTexture(renderer, 32);
  if (!texture) {
    std::printf("sprites: no texture\n");
    return 1;
  }
  renderer.SetBlendPreset(BlendPreset::AlphaBlend);
  Korvo::SectionData section;
  section.texture = texture;
  section.width = section.height = 32;
  section.UpdateTexCoords(32, 32);
  IDirect3DDevice9* device = renderer.Device();
  IDirect3DTexture9* deviceTexture = static_cast<CDX9Texture*>(texture)->texture;

  auto layer = [&](int i) {
    renderer.RenderTextureSectionColour2d((i * 37) % 600, (i * 53) % 440, &section, 0xFFFFFFFF, -1, -1, -1, 0.0f);
  };
  auto bare = [&](int i) {
    const float x = static_cast<float>((i * 37) % 600) - 0.5f, y = static_cast<float>((i * 53) % 440) - 0.5f;
    const Vertex quad[4] = {{x, y, 0, 0.9f, 0xFFFFFFFF, section.left, section.top},
                            {x + 32, y, 0, 0.9f, 0xFFFFFFFF, section.right, section.top},
                            {x, y + 32, 0, 0.9f, 0xFFFFFFFF, section.left, section.bottom},
                            {x + 32, y + 32, 0, 0.9f, 0xFFFFFFFF, section.right, section.bottom}};
    device->SetTexture(0, deviceTexture);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
  };

  TimeScene(renderer, layer);  // warm-up
  TimeScene(renderer, bare);
  std::vector<double> ratios, layerRates, bareRates;
  for (int pair = 0; pair < kPairs; ++pair) {
    const double layerTime = TimeScene(renderer, layer);
    const double bareTime = TimeScene(renderer, bare);
    ratios.push_back(bareTime / layerTime);
    layerRates.push_back(kSprites / layerTime);
    bareRates.push_back(kSprites / bareTime);
  }
  std::printf("sprites per second: layer %.0f, bare %.0f (median of %d scenes of %d)\n", Median(layerRates),
              Median(bareRates), kPairs, kSprites);
  std::printf("sprites: layer/bare = %.2f\n", Median(ratios));

  auto resetTime = [&] { return Median(TimeResets(renderer, window, 5)); };
  std::printf("reset: %.1f ms with one texture (median of 5)\n", resetTime());
  for (int i = 0; i < kResetTextures; ++i) MakeTexture(renderer, 256);
  renderer.CreateDefaultFont();
  std::printf("reset: %.1f ms with %d more textures of 256 by 256 and the default font (median of 5)\n",
              resetTime(), kResetTextures);
  renderer.Release();
  TimeGameResets(window);
  return 0;
}
