// The application's start with the platform pieces replaced: the display mode and the
// vertical sync that the renderer is created with, the volumes that reach the value
// registry, and the cursor drawn over the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/KFrameApp.h"
#include "engine/app/Settings.h"
#include "tests/support/FakeFramePlatform.h"
#include "tests/support/InertInput.h"
#include "tests/support/InertRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Graphic::ImageFormat;

class PointingInput : public InertInput {
 public:
  int x = 0, y = 0;
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override {
    out->x = x;
    out->y = y;
    return out;
  }
};

// Takes the mode it is created with and records what a scene draws, as words in order.
// As the real renderer, it lists the display's modes only once Create has looked for them,
// and fails to create a full-screen mode that is not listed.
class SceneRenderer : public InertRenderer {
 public:
  std::vector<DisplayMode> displayModes;
  bool modesKnown = false;
  int ModeCount() override { return modesKnown ? static_cast<int>(displayModes.size()) : 0; }
  bool GetModes(DisplayMode* buffer, int bytes) override {
    const std::size_t room = static_cast<std::size_t>(bytes) / sizeof(DisplayMode);
    if (!modesKnown || room < displayModes.size()) return false;
    std::copy(displayModes.begin(), displayModes.end(), buffer);
    return true;
  }
  struct Sprite {
    int x, y, w, h, flags;
    const Korvo::SectionData* section;
    Colour colour;
    float z;
  };
  int width = 0, height = 0, bits = 0;
  bool fullscreen = false;
  bool vsync = false;
  // Refuses every Create, as a renderer without a usable device.
  bool refuses = false;
  // The vertical sync in force at each Create.
  std::vector<bool> vsyncAtCreate;
  std::vector<std::string> calls;
  std::vector<BlendPreset> presets;
  std::vector<Sprite> sprites;

  bool Create(int w, int h, int depth, void*, bool full, Qor::IEnvironment*) override {
    vsyncAtCreate.push_back(vsync);
    if (refuses) return false;
    modesKnown = true;
    const bool listed = std::any_of(displayModes.begin(), displayModes.end(),
                                    [&](const DisplayMode& mode) { return mode.width == w && mode.height == h; });
    if (full && !listed) return false;
    width = w;
    height = h;
    bits = depth;
    fullscreen = full;
    return true;
  }
  int Width() override { return width; }
  int Height() override { return height; }
  bool IsFullscreen() override { return fullscreen; }
  bool IsVSync() override { return vsync; }
  void SetVSync(bool on) override { vsync = on; }
  bool BeginScene() override { return Record("BeginScene"); }
  void Clear(bool, bool) override { Record("Clear"); }
  void EndScene() override { Record("EndScene"); }
  void SetBlendPreset(BlendPreset preset) override {
    Record("SetBlendPreset");
    presets.push_back(preset);
  }
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData* section, Colour colour, int w, int h,
                                    int flags, float z) override {
    Record("Sprite");
    sprites.push_back({x, y, w, h, flags, section, colour, z});
  }

 private:
  bool Record(const char* call) {
    calls.emplace_back(call);
    return true;
  }
};

// A game that only loads the plug-ins.
class TestApp : public Korvo::CKFrameApp {
 public:
  using CKFrameApp::CKFrameApp;
  using CKFrameApp::SetVerticalSync;
  void GetStartupParameters(Qor::Gamebase::StartupParameters*) override {}
  bool InitGame() override { return LoadPlugins(); }
};

struct FrameStart : ::testing::Test {
  HandClock clock{1.0};
  NoMessages pump;
  NamedPlugins binder;
  RecordingWindows windows;
  SceneRenderer renderer;
  // The renderer after it in the list, for the tests that provide it.
  SceneRenderer next;
  PointingInput input;
  std::unique_ptr<TestApp> app;
  std::filesystem::path folder;
  // Asked for before the start, as the game does.
  bool verticalSync = false;

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("vq-start-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "user");
    binder.libraries["Brindor.dll"] = static_cast<KRenderer*>(&renderer);
    binder.libraries["Grapnor.dll"] = static_cast<Korvo::KInput*>(&input);
    windows.commandLine = "game.exe";
  }
  void TearDown() override {
    Drop();
    std::filesystem::remove_all(folder);
  }
  void Drop() { DropApp(app); }
  // A new application started as the program starts it: 800 by 600 asked for.
  void Start() {
    Drop();
    app = std::make_unique<TestApp>(clock, pump, binder, windows, std::make_unique<Korvo::AppWindowBase>(NoProcedure));
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
    app->Startup().width = 800;
    app->Startup().height = 600;
    app->SetVerticalSync(verticalSync);
    ASSERT_EQ(app->InitInstance(), 0);
  }
  std::filesystem::path SettingsFile() const { return folder / "user" / Korvo::Settings::FileName; }
  void WriteSettings(int width, int height, bool fullscreen, int effectVolume = 100, int musicVolume = 80) {
    Korvo::Settings settings;
    settings.displayMode.width = width;
    settings.displayMode.height = height;
    settings.displayMode.format = ImageFormat::X8R8G8B8;
    settings.displayMode.fullscreen = fullscreen;
    settings.effectVolume = effectVolume;
    settings.musicVolume = musicVolume;
    ASSERT_TRUE(settings.SaveFile(SettingsFile().string()));
  }
  void WriteForeignSettings() { std::ofstream(SettingsFile(), std::ios::binary) << "not a settings chunk"; }
};

// The game draws an 800 by 600 field: without a usable mode, or with a smaller window or
// full-screen mode, the renderer is made at the start-up size; a full-screen mode the
// display does not list, or a window larger than the desktop, gives the start-up window.
// A bigger window that fits and a listed full-screen mode are kept. A mode that was
// changed is written to the settings file at once.
TEST_F(FrameStart, TheRendererIsMadeInAModeTheDisplayCanShowTheWholeFieldIn) {
  enum Source { None, Foreign, Written };
  struct Case {
    const char* what;
    Source source;
    int width, height;
    bool fullscreen;
    int createdWidth, createdHeight, createdBits;
    bool createdFullscreen;
    bool rewritten;
  };
  const Case cases[] = {
      {"no settings file", None, 0, 0, false, 800, 600, 16, false, false},
      {"a foreign file", Foreign, 0, 0, false, 800, 600, 16, false, false},
      {"a mode of width 0", Written, 0, 0, false, 800, 600, 16, false, false},
      {"a smaller window", Written, 640, 480, false, 800, 600, 32, false, true},
      {"a window too short", Written, 1024, 500, false, 800, 600, 32, false, true},
      {"the same size", Written, 800, 600, false, 800, 600, 32, false, false},
      {"a bigger window", Written, 1024, 768, false, 1024, 768, 32, false, false},
      {"a window as big as the desktop", Written, 1280, 1024, false, 1280, 1024, 32, false, false},
      {"a window larger than the desktop", Written, INT_MAX, INT_MAX, false, 800, 600, 16, false, true},
      {"a listed full-screen mode", Written, 1024, 768, true, 1024, 768, 32, true, false},
      {"a smaller full-screen mode", Written, 640, 480, true, 800, 600, 32, true, true},
      {"a full-screen mode the display does not list", Written, 1600, 1200, true, 800, 600, 16, false, true},
  };
  windows.desktop = Korvo::DesktopSize{1280, 1024};
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}, std::pair{1280, 1024}}) {
    DisplayMode mode;
    mode.width = w;
    mode.height = h;
    mode.format = ImageFormat::X8R8G8B8;
    mode.fullscreen = true;
    renderer.displayModes.push_back(mode);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SettingsFile());
    if (c.source == Foreign) WriteForeignSettings();
    if (c.source == Written) WriteSettings(c.width, c.height, c.fullscreen);
    renderer.width = renderer.height = renderer.bits = 0;
    renderer.fullscreen = renderer.modesKnown = false;
    Start();
    EXPECT_EQ(renderer.width, c.createdWidth);
    EXPECT_EQ(renderer.height, c.createdHeight);
    EXPECT_EQ(renderer.bits, c.createdBits);
    EXPECT_EQ(renderer.fullscreen, c.createdFullscreen);
    EXPECT_EQ(app->GetRenderFrame().width, c.createdWidth);
    EXPECT_EQ(app->GetRenderFrame().height, c.createdHeight);
    if (c.source != Written) {
      EXPECT_EQ(std::filesystem::exists(SettingsFile()), c.source == Foreign);
      continue;
    }
    Korvo::Settings written;
    ASSERT_TRUE(written.LoadFile(SettingsFile().string()));
    EXPECT_EQ(written.displayMode.width, c.rewritten ? c.createdWidth : c.width);
    EXPECT_EQ(written.displayMode.height, c.rewritten ? c.createdHeight : c.height);
    EXPECT_EQ(written.displayMode.fullscreen, c.rewritten ? c.createdFullscreen : c.fullscreen);
  }
}

// Every renderer that the start tries is given the vertical sync asked for before its
// device is made: the first one, its second try in the start-up window, and the next
// renderer of the list after one that could not make a device.
TEST_F(FrameStart, EachRendererTriedGetsTheVerticalSyncBeforeItsCreate) {
  binder.libraries["Vellor.dll"] = static_cast<KRenderer*>(&next);
  struct Case {
    const char* what;
    bool asked;
    bool unlistedFullScreen;
    bool firstRefuses;
    std::vector<bool> first, second;  // the vertical sync at each Create
  };
  const Case cases[] = {
      {"not asked for", false, false, false, {false}, {}},
      {"asked for", true, false, false, {true}, {}},
      {"a full-screen mode the display does not list, then the window", true, true, false, {true, true}, {}},
      {"a renderer without a device, then the next one", true, false, true, {true}, {true}},
  };
  DisplayMode listed;
  listed.width = 800;
  listed.height = 600;
  listed.format = ImageFormat::X8R8G8B8;
  listed.fullscreen = true;
  renderer.displayModes = {listed};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SettingsFile());
    if (c.unlistedFullScreen) WriteSettings(1600, 1200, true);
    for (SceneRenderer* r : {&renderer, &next}) {
      r->vsync = !c.asked;  // what a renderer held before does not count
      r->vsyncAtCreate.clear();
      r->width = r->height = 0;
      r->fullscreen = r->modesKnown = false;
    }
    renderer.refuses = c.firstRefuses;
    verticalSync = c.asked;
    Start();
    EXPECT_EQ(renderer.vsyncAtCreate, c.first);
    EXPECT_EQ(next.vsyncAtCreate, c.second);
  }
}

// The start says what is the matter with the settings: no file yet (a first run, no
// warning), or a file that is not a settings file.
TEST_F(FrameStart, TheLogTellsAMissingSettingsFileFromAForeignOne) {
  struct Case {
    const char* what;
    bool foreign;
    const char* logged;
    const char* notLogged;
  };
  const Case cases[] = {
      {"no file", false, "KFrameApp: no settings file", "[Warning]"},
      {"a foreign file", true, "[Warning]Settings: korvo.cfg holds no settings chunk", "no settings file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SettingsFile());
    if (c.foreign) WriteForeignSettings();
    LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(log.Contains(c.notLogged) && LogCapture::kAvailable);
  }
}

// The options show and change the registry's volumes: they are there from the start,
// read from the file or the defaults.
TEST_F(FrameStart, TheVolumesInUseAreInTheValueRegistry) {
  struct Case {
    const char* what;
    int written;  // 0: none, 1: foreign, 2: volumes 30 and 40
    const char* effect;
    const char* music;
  };
  const Case cases[] = {
      {"first run", 0, "100", "80"},
      {"a foreign file", 1, "100", "80"},
      {"a settings file", 2, "30", "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SettingsFile());
    if (c.written == 1) WriteForeignSettings();
    if (c.written == 2) WriteSettings(800, 600, false, 30, 40);
    Start();
    EXPECT_EQ(app->GetValue("FX.Volume"), c.effect);
    EXPECT_EQ(app->GetValue("Music.Volume"), c.music);
    EXPECT_EQ(std::to_string(app->GetSettings().effectVolume), c.effect);
    EXPECT_EQ(std::to_string(app->GetSettings().musicVolume), c.music);
  }
}

class FakeTexture : public KTexture {
 public:
  explicit FakeTexture(ImageFormat textureFormat) { format = textureFormat; }
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

Korvo::SectionData CursorSection(KTexture* texture) {
  Korvo::SectionData section;
  section.texture = texture;
  section.width = 17;
  section.height = 17;
  section.x = 192;
  return section;
}

// The sprite cursor is drawn after the application's picture, its hot spot on the mouse,
// and hides the system's arrow; the system's cursor shows the arrow and draws nothing.
TEST_F(FrameStart, TheCursorShowsAsTheSpriteOrAsTheSystemsArrow) {
  FakeTexture texture(ImageFormat::A8R8G8B8);
  struct Case {
    const char* what;
    int choice;  // 0: nothing chosen, 1: the system's, 2: the sprite
    const char* overClient;
    bool drawn;
  };
  const Case cases[] = {
      {"nothing chosen", 0, "NoCursor", false},
      {"the system's arrow", 1, "Arrow", false},
      {"the sprite", 2, "NoCursor", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    if (c.choice == 1) app->ShowSystemCursor();
    if (c.choice == 2) app->ShowSpriteCursor(CursorSection(&texture), 8, 8);
    windows.cursors.clear();
    app->OnSetCursor();
    EXPECT_EQ(windows.cursors, (std::vector<std::string>{c.overClient}));

    input.x = 300;
    input.y = 200;
    renderer.calls.clear();
    renderer.sprites.clear();
    app->OnPaint();
    if (!c.drawn) {
      EXPECT_TRUE(renderer.sprites.empty());
      continue;
    }
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"BeginScene", "Clear", "SetBlendPreset", "Sprite", "EndScene"}));
    ASSERT_EQ(renderer.sprites.size(), 1u);
    const SceneRenderer::Sprite& sprite = renderer.sprites[0];
    EXPECT_EQ(sprite.x, 292);
    EXPECT_EQ(sprite.y, 192);
    EXPECT_EQ(sprite.w, 17);
    EXPECT_EQ(sprite.h, 17);
    EXPECT_EQ(sprite.flags, -1);
    EXPECT_EQ(sprite.colour, 0xFFFFFFFFu);
    EXPECT_EQ(sprite.z, 0.0f);
    EXPECT_EQ(sprite.section->texture, &texture);
    EXPECT_EQ(sprite.section->x, 192);
  }
}

// Alpha formats are drawn alpha-tested, the others opaque.
TEST_F(FrameStart, TheCursorsBlendFollowsItsTexturesFormat) {
  const std::pair<ImageFormat, BlendPreset> cases[] = {
      {ImageFormat::P8, BlendPreset::Opaque},
      {ImageFormat::A1R5G5B5, BlendPreset::AlphaTested},
      {ImageFormat::X1R5G5B5, BlendPreset::Opaque},
      {ImageFormat::R5G6B5, BlendPreset::Opaque},
      {ImageFormat::R8G8B8, BlendPreset::Opaque},
      {ImageFormat::X8R8G8B8, BlendPreset::Opaque},
      {ImageFormat::A8R8G8B8, BlendPreset::AlphaTested},
      {ImageFormat::A8, BlendPreset::AlphaTested},
      {ImageFormat::A4R4G4B4, BlendPreset::AlphaTested},
      {ImageFormat::A2R10G10B10, BlendPreset::Opaque},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    FakeTexture texture(c.first);
    app->ShowSpriteCursor(CursorSection(&texture), 0, 0);
    renderer.presets.clear();
    app->DrawCursor(10, 10);
    EXPECT_EQ(renderer.presets, (std::vector<BlendPreset>{c.second}));
  }
  // A section without a texture is drawn opaque.
  app->ShowSpriteCursor(Korvo::SectionData(), 0, 0);
  renderer.presets.clear();
  app->DrawCursor(10, 10);
  EXPECT_EQ(renderer.presets, (std::vector<BlendPreset>{BlendPreset::Opaque}));
}

// Without a renderer nothing is drawn; without an input plug-in the scene has no cursor.
TEST_F(FrameStart, TheCursorNeedsARendererAndAnInputPlugin) {
  FakeTexture texture(ImageFormat::A8R8G8B8);
  Start();
  app->ShowSpriteCursor(CursorSection(&texture), 8, 8);
  app->LoadInput(nullptr);
  app->OnPaint();
  EXPECT_TRUE(renderer.sprites.empty());
  app->LoadRenderer(nullptr);
  app->DrawCursor(10, 10);
  EXPECT_TRUE(renderer.sprites.empty());
}

}  // namespace
