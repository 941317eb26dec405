// The game's application on the host, with the platform pieces replaced: start-up
// (plug-ins, bindings, renderer states, cursor, display size, volumes), the game host
// it installs, the scores of a run, the state ticks and the random seed.
#include "game/app/VQSkywarden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Settings.h"
#include "engine/assets/AssetBuilder.h"
#include "game/app/GameSeed.h"
#include "game/states/CGSBonus.h"
#include "game/states/CGSGame.h"
#include "game/states/CGSMenu.h"
#include "game/states/CGSOptions.h"
#include "tests/game/content/ContentFolder.h"
#include "tests/support/FakeFramePlatform.h"
#include "tests/support/QueuedInput.h"
#include "tests/support/InertRenderer.h"

namespace {

const char* const ProjectFile = "VQ Skywarden.assetproject";

using Qor::Graphic::ImageFormat;

// Sets an environment variable for as long as it lives, then puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    Set(value.c_str());
  }
  ~ScopedVariable() { Set(had_ ? old_.c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value : "");
#else
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
#endif
  }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Key ids are the scan codes plus 100; the mouse stands where the test puts it. The
// events the test posts reach the listeners at the next update.
class GameInput : public QueuedInput {
 public:
  int x = 0, y = 0;
  int MapScanCode(int scanCode) override { return 100 + scanCode; }
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override {
    out->x = x;
    out->y = y;
    return out;
  }
};

class GameRenderer : public InertRenderer {
 public:
  struct StateSet {
    RenderStateType type;
    int value, stage;
  };
  struct Sprite {
    int x, y, w, h;
  };
  int width = 0, height = 0;
  bool vsync = false;
  bool created = false, vsyncAtCreate = false;
  // Device resets as the Direct3D renderer makes them once its device exists: a change of
  // vertical sync, of mode or full screen, or of the window's size. Each one makes every
  // texture again.
  int resets = 0;
  std::vector<StateSet> states;
  std::vector<Material> materials;
  std::vector<Sprite> sprites;

  bool Create(int w, int h, int, void*, bool, Qor::IEnvironment*) override {
    width = w;
    height = h;
    created = true;
    vsyncAtCreate = vsync;
    return true;
  }
  int Width() override { return width; }
  int Height() override { return height; }
  bool IsVSync() override { return vsync; }
  void SetVSync(bool on) override {
    if (created && on != vsync) ++resets;
    vsync = on;
  }
  bool SetMode(const DisplayMode*) override { return Reset(); }
  bool ToggleFullscreen() override { return Reset(); }
  bool OnWindowChanged() override { return Reset(); }
  bool BeginScene() override { return true; }
  bool SetState(RenderStateType type, int value, int stage) override {
    states.push_back({type, value, stage});
    return true;
  }
  bool SetMaterial(const Material* material) override {
    materials.push_back(*material);
    return true;
  }
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData*, Colour, int w, int h, int,
                                    float) override {
    sprites.push_back({x, y, w, h});
  }

 private:
  bool Reset() {
    if (created) ++resets;
    return created;
  }
};

// A state that counts its ticks.
class TickingState : public Korvo::CKFrameApp::StateManager::State {
 public:
  explicit TickingState(int& ticks) : ticks_(ticks) {}
  Korvo::ICloneAble* Clone() override { return new TickingState(*this); }
  void Render(KRenderer*) override {}
  void Tick() override { ++ticks_; }

 private:
  int& ticks_;
};

class FakeTexture : public KTexture {
 public:
  FakeTexture() { format = ImageFormat::A8R8G8B8; }
  bool ReleaseDeviceTexture() override { return true; }
  bool NeedsRestore() override { return false; }
};

struct GameApp : ::testing::Test {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("vq-game-app-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  // The per-user folder that the application makes lies in the test's folder.
  ScopedVariable dataHome{"XDG_DATA_HOME", folder.string()};
  HandClock clock;
  NoMessages pump;
  NamedPlugins binder;
  RecordingWindows windows;
  GameRenderer renderer;
  GameInput input;
  std::unique_ptr<VQSkywarden> app;

  void SetUp() override {
    std::filesystem::create_directories(folder / "user");
    binder.libraries["Brindor.dll"] = static_cast<KRenderer*>(&renderer);
    binder.libraries["Grapnor.dll"] = static_cast<Korvo::KInput*>(&input);
    windows.commandLine = "VQSkywarden.exe";
  }
  void TearDown() override {
    Drop();
    std::filesystem::remove_all(folder);
  }
  // The application goes without the quit sequence: the objects it built from the asset
  // project go with it.
  void Drop() {
    DropApp(app);
    Korvo::Asset::AssetBuilder().ReleaseAssets();
  }
  void Make() {
    Drop();
    app = std::make_unique<VQSkywarden>(clock, pump, binder, windows,
                                        std::make_unique<Korvo::AppWindowBase>(NoProcedure));
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
    // The game's asset project, read from the test's folder.
    std::filesystem::copy_file(ContentFolder() + ProjectFile, folder / ProjectFile,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(app->LoadAssetProject());
  }
  // As the program's entry starts it.
  void Start() {
    Make();
    app->GetStartupParameters(&app->Startup());
    ASSERT_EQ(app->InitInstance(), 0);
  }
  void WriteSettings(const Korvo::Settings& settings) {
    ASSERT_TRUE(settings.SaveFile((folder / "user" / Korvo::Settings::FileName).string()));
  }
};

TEST_F(GameApp, StartUpParametersAreTheGamesWindow) {
  Make();
  Qor::Gamebase::StartupParameters parameters;
  app->GetStartupParameters(&parameters);
  EXPECT_EQ(parameters.width, 800);
  EXPECT_EQ(parameters.height, 600);
  EXPECT_EQ(parameters.caption, "VQ Skywarden");
  EXPECT_EQ(parameters.fixedSize, 1);
  EXPECT_EQ(parameters.iconId, 106);
}

// The digit keys 1, 2 and 3 fire the cannons unless the settings bind them.
TEST_F(GameApp, CannonsWithoutBindingsGetTheDigitKeys) {
  struct Case {
    const char* what;
    std::map<int, int> stored;
    std::map<int, int> bound;
  };
  const Case cases[] = {
      {"no bindings", {}, {{0, 102}, {1, 103}, {2, 104}}},
      {"action 1 bound", {{1, 55}}, {{0, 102}, {1, 55}, {2, 104}}},
      {"every action bound", {{0, 7}, {1, 8}, {2, 9}}, {{0, 7}, {1, 8}, {2, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Korvo::Settings settings;
    settings.bindings = c.stored;
    WriteSettings(settings);
    Start();
    EXPECT_EQ(app->GetSettings().bindings, c.bound);
    for (const auto& binding : c.bound) EXPECT_EQ(GameHost()->GetBinding(binding.first), binding.second);
  }
}

TEST_F(GameApp, TheRendererSamplesByPointWithAGreyAmbientMaterial) {
  Start();
  ASSERT_EQ(renderer.states.size(), 3u);
  const RenderStateType filters[] = {RenderStateType::MinFilter, RenderStateType::MagFilter,
                                     RenderStateType::MipFilter};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(renderer.states[i].type, filters[i]);
    EXPECT_EQ(renderer.states[i].value, static_cast<int>(RenderStateValue::FilterPoint));
    EXPECT_EQ(renderer.states[i].stage, 0);
  }
  ASSERT_EQ(renderer.materials.size(), 1u);
  EXPECT_EQ(renderer.materials[0].ambient, 0xFF808080u);
  EXPECT_EQ(renderer.materials[0].diffuse, 0u);
  EXPECT_EQ(renderer.materials[0].power, 0.0f);
}

// Frames come at the display's pace, not as fast as the machine can draw them: the device
// is made with vertical sync, and neither the start nor its first frame resets it.
TEST_F(GameApp, TheDeviceIsMadeWithVerticalSyncAndTheStartResetsItNoTime) {
  Start();
  app->OnPaint();
  EXPECT_TRUE(renderer.vsyncAtCreate);
  EXPECT_TRUE(renderer.vsync);
  EXPECT_EQ(renderer.resets, 0);
}

// Without a usable mode, or with a window smaller than the play field, the play field's
// size is kept; the first run finds the volumes in the value registry.
TEST_F(GameApp, AForeignOrShortSettingsFileKeepsThePlayFieldAndTheVolumes) {
  struct Case {
    const char* what;
    bool foreign;
    int width, height;
  };
  const Case cases[] = {
      {"no settings file", false, -1, -1},
      {"a foreign file", true, 0, 0},
      {"a window of 640 by 480", false, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = folder / "user" / Korvo::Settings::FileName;
    std::filesystem::remove(file);
    if (c.foreign) std::ofstream(file, std::ios::binary) << "foreign";
    if (c.width > 0) {
      Korvo::Settings settings;
      settings.displayMode.width = c.width;
      settings.displayMode.height = c.height;
      settings.displayMode.format = ImageFormat::X8R8G8B8;
      WriteSettings(settings);
    }
    Start();
    EXPECT_EQ(renderer.width, 800);
    EXPECT_EQ(renderer.height, 600);
    EXPECT_EQ(GameHost()->Values().GetValueInt("FX.Volume"), 100);
    EXPECT_EQ(GameHost()->Values().GetValueInt("Music.Volume"), 80);
  }
}

// The crosshair is drawn with its centre on the mouse and hides the arrow; without the
// section the system's arrow shows.
TEST_F(GameApp, TheCursorIsTheCrosshairOrElseTheArrow) {
  Start();
  app->ExitGame();  // the scene holds the cursor alone
  windows.cursors.clear();
  app->OnSetCursor();
  // No "Cursor" section with a texture here (no content, or no renderer to make textures).
  EXPECT_EQ(windows.cursors, (std::vector<std::string>{"Arrow"}));
  app->OnPaint();
  EXPECT_TRUE(renderer.sprites.empty());

  FakeTexture texture;
  Korvo::SectionData crosshair;
  crosshair.texture = &texture;
  crosshair.width = 17;
  crosshair.height = 17;
  app->ChooseCursor(crosshair);
  windows.cursors.clear();
  app->OnSetCursor();
  EXPECT_EQ(windows.cursors, (std::vector<std::string>{"NoCursor"}));
  input.x = 400;
  input.y = 300;
  app->OnPaint();
  ASSERT_EQ(renderer.sprites.size(), 1u);
  EXPECT_EQ(renderer.sprites[0].x, 392);
  EXPECT_EQ(renderer.sprites[0].y, 292);
  EXPECT_EQ(renderer.sprites[0].w, 17);
  EXPECT_EQ(renderer.sprites[0].h, 17);

  app->ChooseCursor(Korvo::SectionData());
  windows.cursors.clear();
  app->OnSetCursor();
  EXPECT_EQ(windows.cursors, (std::vector<std::string>{"Arrow"}));
}

// The application is the game host while it lives; its scores start at 0 in every run.
TEST_F(GameApp, TheApplicationHostsTheGameAndKeepsTheScoresOfTheRun) {
  Start();
  ASSERT_EQ(GameHost(), static_cast<IGameHost*>(app.get()));
  EXPECT_EQ(&GameHost()->Input(), static_cast<Korvo::KInput*>(&input));
  EXPECT_EQ(GameHost()->Renderer(), &renderer);
  EXPECT_EQ(&GameHost()->Values(), static_cast<Qor::Gamebase::LocalRegistry*>(app.get()));
  EXPECT_EQ(GameHost()->Font("No such font"), nullptr);
  EXPECT_EQ(GameHost()->GuiText(1000000), "");
  EXPECT_NE(GameHost()->Animations(), nullptr);
  GameHost()->SetBinding(4, 77);
  EXPECT_EQ(app->GetSettings().GetBinding(4), 77);

  GameScores& scores = GameHost()->Scores();
  EXPECT_EQ(scores.high, 0);
  EXPECT_EQ(scores.last, 0);
  scores.high = 2000;
  scores.last = 1500;
  EXPECT_EQ(GameHost()->Scores().high, 2000);
  EXPECT_EQ(GameHost()->Scores().last, 1500);

  Drop();
  EXPECT_EQ(GameHost(), nullptr);
  Start();
  EXPECT_EQ(GameHost()->Scores().high, 0);
  EXPECT_EQ(GameHost()->Scores().last, 0);
}

// Clicks let go again before a frame reads the buttons reach the states through the
// count of the input's events, taken while the input plug-in is loaded.
TEST_F(GameApp, TheApplicationCountsTheClicksOfItsInputPlugIn) {
  Start();
  for (int buttons : {1, 0, 1, 0}) {
    Korvo::tInputEvent event;
    event.type = Korvo::InputMouseMoved;
    event.value = buttons;
    input.PostEvent(event);
  }
  EXPECT_EQ(GameHost()->LeftButtonPresses(), 0u);
  app->RunFrame();
  EXPECT_EQ(GameHost()->LeftButtonPresses(), 2u);

  ASSERT_FALSE(input.Listeners().empty());
  app->UnloadPlugins();
  EXPECT_TRUE(input.Listeners().empty());
}

// Each fixed step ticks the active state twice: the loop's tick and the application's.
TEST_F(GameApp, TheActiveStateTicksTwicePerStep) {
  Start();
  int lowerTicks = 0, topTicks = 0;
  app->States().PushState(new TickingState(lowerTicks));
  app->States().PushState(new TickingState(topTicks));
  clock.now += 3 * Korvo::FrameLoop::StepLength + 0.001;
  app->RunFrame();
  EXPECT_EQ(topTicks, 6);
  EXPECT_EQ(lowerTicks, 0);
  app->ExitGame();
  EXPECT_TRUE(app->States().IsEmpty());
}

template <class T>
bool IsA(Korvo::ICloneAble* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// The states are made by their registered names; the main menu comes first and carries
// a class name of its own.
TEST_F(GameApp, TheStatesAreMadeByNameAndTheMainMenuComesFirst) {
  Start();
  ASSERT_EQ(app->States().States().size(), 1u);
  Korvo::ICloneAble* first = app->States().States().front();
  EXPECT_TRUE(IsA<CGSMenu>(first));
  EXPECT_EQ(first->GetClassName(), "GSMENU");
  EXPECT_EQ(CGSMenu().GetClassName(), "GSMENU");

  const std::pair<const char*, bool (*)(Korvo::ICloneAble*)> cases[] = {
      {"GSBonus", IsA<CGSBonus>},
      {"GSGame", IsA<CGSGame>},
      {"GSMenu", IsA<CGSMenu>},
      {"GSOptions", IsA<CGSOptions>},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<Korvo::ICloneAble> made(Korvo::GlobalCloneFactory().Create(c.first));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.second(made.get()));
    EXPECT_EQ(made->GetClassName(), c.first);
  }

  // A state event names the state to make; the queue is delivered once per frame.
  Qor::GetEventQueue()->PostEvent("App.PushState", "GSOptions", 0, 0, 0, 0);
  app->RunFrame();
  ASSERT_EQ(app->States().States().size(), 2u);
  EXPECT_TRUE(IsA<CGSOptions>(app->States().States().back()));
  app->ExitGame();
  EXPECT_TRUE(app->States().IsEmpty());
}

// The next eight numbers of the random sequence.
std::vector<int> RandomSequence() {
  std::vector<int> values;
  for (int i = 0; i < 8; ++i) values.push_back(std::rand());
  return values;
}

TEST_F(GameApp, TheSeedIsTheStartTimeUnlessATestGivesOne) {
  struct Case {
    const char* what;
    const char* variable;
    unsigned seed;
  };
  const Case cases[] = {
      {"not set", nullptr, 1700000000u},
      {"empty", "", 1700000000u},
      {"a decimal seed", "1234", 1234u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GameSeed(c.variable, 1700000000), c.seed);
  }
}

// Two runs with the same seed (two starts in the same second, or the same test seed)
// make the same random choices.
TEST_F(GameApp, TheSameSeedGivesTheSameRandomSequence) {
  ScopedVariable seed("VQ_TEST_SEED", "4711");
  Make();
  const std::vector<int> first = RandomSequence();
  Make();
  EXPECT_EQ(RandomSequence(), first);
  std::srand(4712);
  EXPECT_NE(RandomSequence(), first);
}

// A replayed run starts its sequence again when play begins, whatever the start-up drew.
TEST_F(GameApp, AReplaySeedRestartsTheSequenceWhenPlayBegins) {
  std::srand(4711);
  const std::vector<int> fromSeed = RandomSequence();
  {
    ScopedVariable seed("VQ_TEST_SEED", "4711");
    std::srand(4711);
    std::rand();
    RestartReplaySequence();
    EXPECT_EQ(RandomSequence(), fromSeed);
  }
  std::srand(4711);
  std::rand();
  RestartReplaySequence();
  EXPECT_NE(RandomSequence(), fromSeed);
}

}  // namespace
