#pragma once
// Helpers of the game and bonus state tests: the world tests' small asset project plus
// a few sounds, a sound service that records what it plays, the fake game host, and a
// state stack that carries out the states' requests as the main loop does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/events/EventQueue.h"
#include "base/plugin_border/KSound.h"
#include "base/services/ScopedService.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/GameStateManager.h"
#include "engine/states/GameStateRequests.h"
#include "engine/states/OutputEvent.h"
#include "game/states/CGSBonus.h"
#include "game/states/CGSGame.h"
#include "tests/game/support/FakeGameHost.h"
#include "tests/game/world/WorldTestSupport.h"

namespace PlayTest {

// The keys bound to the cannons 0, 1 and 2.
constexpr int BoundKeys[] = {2, 3, 4};

// A "Sound" asset whose payload is the asset itself, so that the player can name it.
class SoundAsset : public Korvo::Asset::KAsset {
 public:
  explicit SoundAsset(std::string soundName) : name(std::move(soundName)) {}
  bool Clear() override { return false; }
  void* GetData(const char*) override { return this; }

  std::string name;
};

// Records the names of the sounds played and the calls to stop them.
class RecordingSound : public Korvo::KSound {
 public:
  void OnGlobalEvent(const Qor::tGlobalEvent&) override {}
  bool Init(Qor::IEnvironment*, int) override { return true; }
  bool Exit() override { return true; }
  bool SetVolume(int, int) override { return true; }
  bool Play(void* sound, int) override {
    played.push_back(static_cast<SoundAsset*>(sound)->name);
    return true;
  }
  bool StopAll() override {
    ++stops;
    return true;
  }
  int Count(const std::string& name) const;

  std::vector<std::string> played;
  int stops = 0;
};

// Stands for the menu and the options screen: draws nothing, does nothing.
class StubState : public Korvo::GUIGameState<KRenderer> {
 public:
  Korvo::ICloneAble* Clone() override { return new StubState(*this); }
  void Render(KRenderer*) override {}
};

// Records the text lines and quads (as the fake host's renderer does) and the image
// sections drawn at points.
class TallyRenderer : public GameTest::TextRenderer {
 public:
  struct Icon {
    int x, y, width, height;
  };
  void RenderTextureSectionColour2d(int x, int y, const Korvo::SectionData*, Colour, int w, int h, int,
                                    float) override {
    icons.push_back({x, y, w, h});
  }
  std::vector<Icon> icons;
};

using Manager = Korvo::IGameStateManager<KRenderer>;

class PlayStateFixture : public WorldTest::WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Carries out the requests the states have posted.
  static void Deliver();
  // One frame of the main loop: a fixed step (two ticks), the update, the requests.
  void Frame(float elapsed = 0.05f);
  // A new game pushed on the stack.
  CGSGame* StartGame();
  // The game's current wave, every enemy missile shot down as soon as it starts, until
  // the wave is over.
  void RunToWaveOver(CGSGame& game);
  // Ends the current wave and skips through its bonus count with Escape.
  void PlayThroughWave(CGSGame& game);
  // The class names on the stack, bottom first.
  std::string Stack() const;
  // The state on top of the stack.
  Manager::State* Top() const { return manager.States().back(); }
  int CountUnits(const CGSGame& game, const std::string& type) const;

  GameTest::FakeGameHost host;
  RecordingSound sound;
  std::unique_ptr<Qor::Service::ScopedService> soundService;
  std::vector<std::unique_ptr<SoundAsset>> sounds;
  Manager manager;
  Korvo::CCloneFactory factory;
  std::unique_ptr<Korvo::GameStateRequests<KRenderer>> requests;
};

}  // namespace PlayTest
