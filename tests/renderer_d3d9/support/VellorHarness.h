#pragma once
// Loads Vellor.dll from the test program's folder the way the program does (LoadLibrary,
// GetInterface, registered as "Renderer"), with a real "ImageLoader" and "AssetLoader" in
// the process's registry, and reads frames back through the renderer's own screenshot.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/io/LittleEndian.h"
#include "base/io/Path.h"
#include "base/plugin_border/KRenderer.h"
#include "engine/assets/KAssetLoader.h"

// A 24-bit TGA written by the renderer: its size and pixels, read top-down.
struct Screenshot {
  explicit Screenshot(const std::vector<std::uint8_t>& file) {
    if (file.size() < 18 || file[16] != 24) return;
    width = Qor::LittleEndian::Load16(&file[12]);
    height = Qor::LittleEndian::Load16(&file[14]);
    if (file.size() != 18u + 3u * width * height) width = height = 0;
    bytes = file;
  }
  // 0xRRGGBB of pixel (x, y), y counted from the top.
  std::uint32_t At(int x, int y) const {
    const std::size_t at = 18 + 3 * (static_cast<std::size_t>(height - 1 - y) * width + x);
    return Qor::LittleEndian::Load24(&bytes[at]);
  }

  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

class VellorHarness {
 public:
  VellorHarness() {
    Qor::Graphic::RegisterStandardCodecs(images);
    Environment()->SetService("ImageLoader", &images);
    Environment()->SetService("AssetLoader", &assets);
    module = LoadLibraryA(Qor::AppPath("Vellor.dll").c_str());
    using GetInterfaceFunction = KRenderer* (*)();
    auto getInterface =
        module ? reinterpret_cast<GetInterfaceFunction>(
                     reinterpret_cast<void (*)()>(GetProcAddress(module, "GetInterface")))
               : nullptr;
    renderer = getInterface ? getInterface() : nullptr;
    if (renderer) Environment()->SetService("Renderer", renderer);
  }
  ~VellorHarness() {
    if (renderer) {
      renderer->UnloadAssets();
      renderer->Release();
      Environment()->RemoveService("Renderer");
    }
    if (module) FreeLibrary(module);
    Environment()->RemoveService("AssetLoader");
    Environment()->RemoveService("ImageLoader");
  }
  VellorHarness(const VellorHarness&) = delete;
  VellorHarness& operator=(const VellorHarness&) = delete;

  static Qor::IEnvironment* Environment() { return Qor::GetEnvironment(); }

  // One frame: BeginScene, the drawing, EndScene, then Present writing the screenshot
  // under this name (in the program folder). False when the frame was skipped.
  template <class Draw>
  bool Frame(const char* shotName, Draw draw) {
    if (!renderer->BeginScene()) return false;
    draw(*renderer);
    renderer->EndScene();
    if (shotName) renderer->SaveScreenshot(shotName);
    renderer->Present(nullptr, nullptr);
    return true;
  }

  // One frame of 2-D drawing (no depth test, lighting or culling) over the clear colour,
  // read back from its screenshot, which is written under this name.
  template <class Draw>
  Screenshot Shoot2d(const char* shotName, std::uint32_t clear, Draw draw) {
    RemoveProgramFile(shotName);
    const bool drawn = Frame(shotName, [&](KRenderer& r) {
      r.SetState(RenderStateType::ClearColour, static_cast<int>(clear), 0);
      r.Clear(true, true);
      r.SetState(RenderStateType::DepthTest, StateOff, 0);
      r.SetState(RenderStateType::Lighting, StateOff, 0);
      r.SetState(RenderStateType::Cull, CullNone, 0);
      draw(r);
    });
    EXPECT_TRUE(drawn) << "the frame of " << shotName << " was skipped";
    return Screenshot(ReadProgramFile(shotName));
  }
  // A line of text in the colour, alpha-tested as the console and the GUI draw it.
  Screenshot ShootText(const char* shotName, std::uint32_t clear, KFont* font, int x, int y, const char* text,
                       std::uint32_t colour) {
    return Shoot2d(shotName, clear, [&](KRenderer& r) {
      r.SetBlendPreset(BlendPreset::AlphaTested);
      r.RenderText(font, x, y, text, colour, 0.0f);
    });
  }

  // The bytes of a file in the program folder (empty when there is none).
  static std::vector<std::uint8_t> ReadProgramFile(const char* name) {
    std::ifstream in(Qor::AppPath("%s", name), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void RemoveProgramFile(const char* name) { DeleteFileA(Qor::AppPath("%s", name).c_str()); }

  Qor::Graphic::ImageFormatManager images;
  Korvo::Asset::KAssetLoader assets;
  HMODULE module = nullptr;
  KRenderer* renderer = nullptr;
};

