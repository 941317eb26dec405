// Loading and unloading the sound, input and music plug-ins, with libraries that the
// test provides by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Framework.h"
#include "engine/plugins/NullPlugins.h"
#include "engine/window/AppWindowBase.h"
#include "tests/support/FakeFramePlatform.h"
#include "tests/support/InertInput.h"

namespace {

using Qor::Gamebase::tKFrameEvent;

// Records the libraries loaded and freed, by file name.
class FakeBinder : public NamedPlugins {
 public:
  std::vector<std::string> loaded, freed;
  // A load that fails returns null and is not recorded, so loaded lists just the libraries that
  // have to be freed later.
  void* Load(const std::string& file) override {
    void* module = NamedPlugins::Load(file);
    if (module) loaded.push_back(file);
    return module;
  }
  // A module handle is the address of its entry's value in libraries, so comparing addresses finds
  // the file name again. A null handle is ignored.
  void Free(void* module) override {
    if (!module) return;
    for (auto& entry : libraries)
      if (&entry.second == module) freed.push_back(entry.first);
  }
};

class FakeSound : public Korvo::KSound {
 public:
  bool initResult = true;
  int exits = 0;
  std::vector<int> volumes;
  void OnGlobalEvent(const Qor::tGlobalEvent&) override {}
  // Also fails if the framework asks for a channel count other than 16.
  bool Init(Qor::IEnvironment*, int channels) override { return initResult && channels == 16; }
  // Counts the call and returns true in one expression.
  bool Exit() override { return ++exits > 0; }
  // Keeps the volumes in the order they arrive and drops the second argument.
  bool SetVolume(int volume, int) override {
    volumes.push_back(volume);
    return true;
  }
  bool Play(void*, int) override { return true; }
  bool StopAll() override { return true; }
};

class FakeMusic : public Korvo::KMusic {
 public:
  bool initResult = true;
  int exits = 0;
  std::vector<int> volumes;
  bool Init(Qor::IEnvironment*, void*) override { return initResult; }
  bool Exit() override { return ++exits > 0; }
  // Recorded in order, so that a test sees each value that reached the plug-in and not just the
  // last.
  bool SetVolume(int volume) override {
    volumes.push_back(volume);
    return true;
  }
};

class FakeInput : public InertInput {
 public:
  bool initResult = true;
  int exits = 0;
  bool Init(Qor::IEnvironment*) override { return initResult; }
  void Exit() override { ++exits; }
};

// Handles no message. It is there because AppWindowBase takes a window procedure when it is made.
Korvo::MessageResult NoProcedure(void*, Korvo::WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

// Listens to its own frame events, so a test can read from frameEvents which ones loading sent and
// in what order.
class TestFramework : public Qor::Gamebase::Framework,
                      public Qor::EventListener<tKFrameEvent> {
 public:
  explicit TestFramework(Korvo::IPluginBinder& binder)
      : Framework(binder, std::make_unique<Korvo::AppWindowBase>(NoProcedure)) {
    Qor::EventProducer<tKFrameEvent>::AddListener(this);
  }
  // Runs before the base class is destroyed, so the producer does not keep a pointer to a listener
  // whose derived part is gone.
  ~TestFramework() override { Qor::EventProducer<tKFrameEvent>::RemoveListener(this); }
  bool LoadRenderer(const char*) override { return false; }
  void GetStartupParameters(Qor::Gamebase::StartupParameters*) override {}
  bool ProcessEvent(const tKFrameEvent& event) override {
    frameEvents.push_back(event.type);
    return false;
  }
  std::vector<int> frameEvents;
};

struct PluginLoading : ::testing::Test {
  // The fixture's binder and fakes outlive the framework, which each test makes as a local.
  FakeBinder binder;
  FakeSound sound;
  FakeMusic music;
  FakeInput input;
  // The pointer is stored untyped, so callers first cast to the interface. The framework reads it
  // back as that interface, whose address need not equal that of the whole object.
  void Provide(const char* file, void* object) { binder.libraries[file] = object; }
  void ProvideDefaults() {
    Provide("Murmel.dll", static_cast<Korvo::KSound*>(&sound));
    Provide("Grapnor.dll", static_cast<Korvo::KInput*>(&input));
    Provide("Tunwick.dll", static_cast<Korvo::KMusic*>(&music));
  }
  // The environment is global, so a service left registered would still be visible to the next
  // test.
  Qor::IService* Service(const char* name) { return Qor::GetEnvironment()->GetService(name); }
};

TEST_F(PluginLoading, DefaultsAreLoadedRegisteredAndGivenTheirVolumes) {
  ProvideDefaults();
  TestFramework app(binder);
  ASSERT_TRUE(app.LoadPlugins());
  // The order is part of the check: sound, then input, then music.
  EXPECT_EQ(binder.loaded, (std::vector<std::string>{"Murmel.dll", "Grapnor.dll", "Tunwick.dll"}));
  EXPECT_EQ(app.Sound(), &sound);
  EXPECT_EQ(Service("Sound"), static_cast<Qor::IService*>(&sound));
  EXPECT_EQ(Service("Input"), static_cast<Qor::IService*>(&input));
  EXPECT_EQ(Service("Music"), static_cast<Qor::IService*>(&music));
  EXPECT_EQ(sound.volumes, (std::vector<int>{100}));
  EXPECT_EQ(music.volumes, (std::vector<int>{80}));
  // When plug-ins are missing or fail, 3 is absent from this list, as the next test shows.
  EXPECT_EQ(app.frameEvents, (std::vector<int>{2, 3, 9}));
  // Takes the services out of the global environment while the fakes behind them still exist.
  app.UnloadPlugins();
}

TEST_F(PluginLoading, MissingOrFailingPluginsLeaveTheirStandIns) {
  // The six flags of the second line set up the plug-ins; the four below them and the events are
  // what is expected.
  struct Case {
    const char* what;
    bool soundThere, soundInit, inputThere, inputInit, musicThere, musicInit;
    bool nullSound, noInput, nullMusic, noMusic;
    std::vector<int> events;
  };
  // Sound falls back to its silent object in both cases and input to null. Music differs: a
  // missing library leaves a null pointer, while a failed Init leaves the silent object.
  const Case cases[] = {
      {"nothing there", false, true, false, true, false, true, true, true, false, true, {2, 9}},
      {"every init fails", true, false, true, false, true, false, true, true, true, false, {2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs fresh loaded and freed lists. Declared before app, the binder also outlives
    // it.
    FakeBinder local;
    sound.initResult = c.soundInit;
    input.initResult = c.inputInit;
    music.initResult = c.musicInit;
    if (c.soundThere) local.libraries["Murmel.dll"] = static_cast<Korvo::KSound*>(&sound);
    if (c.inputThere) local.libraries["Grapnor.dll"] = static_cast<Korvo::KInput*>(&input);
    if (c.musicThere) local.libraries["Tunwick.dll"] = static_cast<Korvo::KMusic*>(&music);
    TestFramework app(local);
    app.LoadPlugins();
    EXPECT_EQ(app.Sound() == Korvo::KNullSound::Instance(), c.nullSound);
    EXPECT_EQ(app.Input() == nullptr, c.noInput);
    EXPECT_EQ(app.Music() == Korvo::KNullMusic::Instance(), c.nullMusic);
    EXPECT_EQ(app.Music() == nullptr, c.noMusic);
    EXPECT_EQ(Service("Sound"), nullptr);
    EXPECT_EQ(Service("Input"), nullptr);
    EXPECT_EQ(Service("Music"), nullptr);
    EXPECT_EQ(app.frameEvents, c.events);
    EXPECT_EQ(local.freed, local.loaded);  // a library whose plug-in failed is freed
    app.UnloadPlugins();
  }
}

TEST_F(PluginLoading, ConfiguredNamesAndWindowSwitches) {
  Provide("Quiet.dll", static_cast<Korvo::KSound*>(&sound));
  Provide("Grapnor.dll", static_cast<Korvo::KInput*>(&input));
  TestFramework app(binder);
  app.GetSettings().soundPlugin = "Quiet.dll";
  app.ParseCommandLine("game.exe -f -w");
  // Set after the command line is parsed, so that the false expected below can only come from
  // LoadPlugins applying the switches.
  app.GetRenderFrame().fullscreen = true;
  app.LoadPlugins();
  EXPECT_EQ(app.Sound(), &sound);
  EXPECT_FALSE(app.GetRenderFrame().fullscreen);  // "w" wins over "f"
  app.UnloadPlugins();
}

TEST_F(PluginLoading, UnloadingTwiceDoesNothingTheSecondTime) {
  ProvideDefaults();
  TestFramework app(binder);
  app.LoadPlugins();
  app.UnloadPlugins();
  // One exit for each of the three plug-ins.
  EXPECT_EQ(sound.exits + input.exits + music.exits, 3);
  EXPECT_EQ(binder.freed.size(), 3u);
  // The second call must find nothing left, or a plug-in would be exited and a library freed
  // twice.
  app.UnloadPlugins();
  EXPECT_EQ(sound.exits + input.exits + music.exits, 3);
  EXPECT_EQ(binder.freed.size(), 3u);
  EXPECT_EQ(Service("Sound"), nullptr);
}

TEST_F(PluginLoading, VolumeValuesReachThePluginsWithinTheirRange) {
  ProvideDefaults();
  TestFramework app(binder);
  app.LoadPlugins();
  // Drops the volumes that loading sent, so that just the values set below remain.
  sound.volumes.clear();
  music.volumes.clear();
  // Text without a number counts as 0. For music, 999 is cut to 100 and -5 raised to 0.
  app.SetValue("FX.Volume", "abc");
  app.SetValue("Music.Volume", "999");
  app.SetValue("Music.Volume", "-5");
  EXPECT_EQ(sound.volumes, (std::vector<int>{0}));
  EXPECT_EQ(music.volumes, (std::vector<int>{100, 0}));
  // The setting keeps the limited value, not the text that was passed in.
  EXPECT_EQ(app.GetSettings().musicVolume, 0);
  app.UnloadPlugins();
}

}  // namespace
