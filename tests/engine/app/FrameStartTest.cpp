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
// and fails to create a full-screen mode that is not listed. It can be told to make no
// full-screen mode, or nothing at all; the modes asked of Create are kept as words.
class SceneRenderer : public InertRenderer {
 public:
  std::vector<DisplayMode> displayModes;
  bool modesKnown = false;
  bool refusesFullscreen = false;
  bool refusesAll = false;
  std::vector<std::string> asked;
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
  // The vertical sync in force at each Create.
  std::vector<bool> vsyncAtCreate;
  std::vector<std::string> calls;
  std::vector<BlendPreset> presets;
  std::vector<Sprite> sprites;

  // As a renderer loaded anew: no device, no modes known yet, nothing asked of Create.
  void Forget() {
    width = height = bits = 0;
    fullscreen = modesKnown = false;
    asked.clear();
    vsyncAtCreate.clear();
  }

  bool Create(int w, int h, int depth, void*, bool full, Qor::IEnvironment*) override {
    vsyncAtCreate.push_back(vsync);
    modesKnown = true;
    asked.push_back(std::to_string(w) + "x" + std::to_string(h) + (full ? " full" : " window"));
    const bool listed = std::any_of(displayModes.begin(), displayModes.end(),
                                    [&](const DisplayMode& mode) { return mode.width == w && mode.height == h; });
    if (refusesAll || (full && (refusesFullscreen || !listed))) return false;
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
  // The fall-backs, not there unless a test puts them into the binder.
  SceneRenderer vellor, quartle;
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
    windows.onMove = nullptr;
    Drop();
    std::filesystem::remove_all(folder);
  }
  void Drop() { DropApp(app); }
  // A new application started as the program starts it: 800 by 600 asked for. Its window
  // tells it of each move at once, as the system's does. The start's exit code.
  int Launch() {
    Drop();
    auto window = std::make_unique<Korvo::AppWindowBase>(NoProcedure);
    window->SetHandle(window.get());  // any window, to be moved
    app = std::make_unique<TestApp>(clock, pump, binder, windows, std::move(window));
    windows.onMove = [this] { app->OnWindowSized(); };
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
    app->Startup().width = 800;
    app->Startup().height = 600;
    app->SetVerticalSync(verticalSync);
    return app->InitInstance();
  }
  void Start() { ASSERT_EQ(Launch(), 0); }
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
  void ListDisplayModes(SceneRenderer& target, const std::vector<std::pair<int, int>>& sizes) {
    for (const auto& [w, h] : sizes) {
      DisplayMode mode;
      mode.width = w;
      mode.height = h;
      mode.format = ImageFormat::X8R8G8B8;
      mode.fullscreen = true;
      target.displayModes.push_back(mode);
    }
  }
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
  ListDisplayModes(renderer, {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SettingsFile());
    if (c.source == Foreign) WriteForeignSettings();
    if (c.source == Written) WriteSettings(c.width, c.height, c.fullscreen);
    renderer.Forget();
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

// A full-screen mode that the renderer cannot make, whether the display lists it or not,
// starts the game in the 800 by 600 window (also for the switch -f), tells why, and
// writes that mode to the settings file at once, so that the next start needs no retry.
TEST_F(FrameStart, AFullScreenModeTheRendererCannotMakeGivesWayToTheStartupWindow) {
  struct Case {
    const char* what;
    int width, height;
    bool fullscreen;
    const char* commandLine;
    const char* reason;
  };
  const Case cases[] = {
      {"a listed mode", 1024, 768, true, "game.exe", "1024 x 768 full screen could not be made"},
      {"a listed mode asked by the switch -f", 1024, 768, false, "game.exe -f",
       "1024 x 768 full screen could not be made"},
      {"an unlisted mode", 1280, 1024, true, "game.exe", "1280 x 1024 full screen is not a mode of the display"},
      {"a larger unlisted mode", 1600, 1200, true, "game.exe", "1600 x 1200 full screen is not a mode of the display"},
  };
  windows.desktop = Korvo::DesktopSize{1024, 768};
  ListDisplayModes(renderer, {{800, 600}, {1024, 768}});
  renderer.refusesFullscreen = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(c.width, c.height, c.fullscreen);
    windows.commandLine = c.commandLine;
    windows.calls.clear();
    renderer.Forget();
    LogCapture log;
    Start();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(renderer.asked, (std::vector<std::string>{size + " full", "800x600 window"}));
    EXPECT_FALSE(renderer.fullscreen);
    EXPECT_EQ(renderer.bits, 16);
    EXPECT_EQ(app->GetRenderFrame().width, 800);
    EXPECT_EQ(app->GetRenderFrame().height, 600);
    EXPECT_FALSE(app->GetRenderFrame().fullscreen);
    Korvo::Settings written;
    ASSERT_TRUE(written.LoadFile(SettingsFile().string()));
    EXPECT_EQ(written.displayMode.width, 800);
    EXPECT_EQ(written.displayMode.height, 600);
    EXPECT_FALSE(written.displayMode.fullscreen);
    EXPECT_EQ(written.rendererPlugin, "Brindor.dll");
    EXPECT_TRUE(log.Mentions({"[Warning]KFrameApp: the display mode of korvo.cfg, ", c.reason,
                              ": 800 x 600 in a window used"}));
    EXPECT_FALSE(log.Contains("RenderClass Initialize failed") && LogCapture::kAvailable);
    EXPECT_EQ(std::count(windows.calls.begin(), windows.calls.end(), "MessageBox Initialisation Error!"), 0);
  }
}

// The window comes before the next renderer: a renderer that makes a window is kept. One
// that makes nothing gives way to the next, which is asked the full-screen mode again.
// When none makes anything the start fails as before.
TEST_F(FrameStart, TheStartupWindowIsTriedBeforeTheNextRenderer) {
  binder.libraries["Vellor.dll"] = static_cast<KRenderer*>(&vellor);
  binder.libraries["Quartle.dll"] = static_cast<KRenderer*>(&quartle);
  struct Case {
    const char* what;
    bool brindorMakesWindows;
    bool othersMakeNothing;
    int exitCode;
    std::vector<std::string> brindorAsked, vellorAsked;
    int initializeFailures;
    bool noFallbackLeft;
    const char* kept;
  };
  const Case cases[] = {
      {"the first renderer makes a window", true, false, 0, {"1024x768 full", "800x600 window"}, {}, 0, false,
       "Brindor.dll"},
      {"the first renderer makes nothing", false, false, 0, {"1024x768 full", "800x600 window"}, {"1024x768 full"}, 1,
       false, "Vellor.dll"},
      {"no renderer makes anything", false, true, 1, {"1024x768 full", "800x600 window"},
       {"1024x768 full", "800x600 window"}, 3, true, "Quartle.dll"},
  };
  for (SceneRenderer* each : {&renderer, &vellor, &quartle}) ListDisplayModes(*each, {{800, 600}, {1024, 768}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings(1024, 768, true);
    renderer.refusesFullscreen = true;
    renderer.refusesAll = !c.brindorMakesWindows;
    vellor.refusesAll = quartle.refusesAll = c.othersMakeNothing;
    for (SceneRenderer* each : {&renderer, &vellor, &quartle}) each->Forget();
    LogCapture log;
    ASSERT_EQ(Launch(), c.exitCode);
    EXPECT_EQ(renderer.asked, c.brindorAsked);
    EXPECT_EQ(vellor.asked, c.vellorAsked);
    EXPECT_EQ(app->GetSettings().rendererPlugin, c.kept);
    if (LogCapture::kAvailable) {
      // The window is told of only when it is used.
      EXPECT_EQ(log.Count("800 x 600 in a window used"), c.brindorMakesWindows ? 1 : 0);
      EXPECT_EQ(log.Count("RenderClass Initialize failed"), c.initializeFailures);
      EXPECT_EQ(log.Contains("-no fallback left"), c.noFallbackLeft);
    }
  }
}

// Every renderer that the start tries is given the vertical sync asked for before its
// device is made: the first one, its second try in the start-up window, and the next
// renderer of the list after one that could not make a device.
TEST_F(FrameStart, EachRendererTriedGetsTheVerticalSyncBeforeItsCreate) {
  binder.libraries["Vellor.dll"] = static_cast<KRenderer*>(&vellor);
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
    for (SceneRenderer* r : {&renderer, &vellor}) {
      r->Forget();
      r->vsync = !c.asked;  // what a renderer held before does not count
    }
    renderer.refusesAll = c.firstRefuses;
    verticalSync = c.asked;
    Start();
    EXPECT_EQ(renderer.vsyncAtCreate, c.first);
    EXPECT_EQ(vellor.vsyncAtCreate, c.second);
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
