/*
 * Sets up and drives the play states for their tests: sounds and a recording sound service, key
 * bindings, a factory and a listener that turns posted requests into changes of the state stack.
 * What a state asks for by a request happens only when Deliver runs the queue. Frame does that
 * after the ticks and the update, while RunToWaveOver only ticks, so a finished wave is still in
 * the game state when it returns.
 */
#include "tests/game/states/PlayStateTestSupport.h"

#include <algorithm>

#include "base/services/ServiceNames.h"
#include "engine/assets/KAssetLoader.h"

namespace PlayTest {

namespace {

constexpr const char* SoundProject = R"(<?xml version="1.0"?>
<AssetProject>
  <AssetGroup Type="Sound">
    <S Name="Sirene"/><S Name="Blong"/><S Name="Missile.Impact"/><S Name="Missile.Launch.1"/>
    <S Name="Missile.Launch.2"/><S Name="Explosion.1"/><S Name="Explosion.2"/>
  </AssetGroup>
</AssetProject>
)";

}  // namespace

int RecordingSound::Count(const std::string& name) const {
  return static_cast<int>(std::count(played.begin(), played.end(), name));
}

void PlayStateFixture::SetUp() {
  WorldFixture::SetUp();
  Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
  ASSERT_TRUE(loader->LoadProjectText(SoundProject, "sounds.assetproject"));
  // The loader is given plain pointers to payloads that the fixture owns; TearDown sets them back
  // to null before the fixture frees them.
  for (std::int32_t i = 0; i < loader->Count(Korvo::Asset::AssetSound); ++i) {
    sounds.push_back(std::make_unique<SoundAsset>(loader->Attribute(Korvo::Asset::AssetSound, i, "Name")));
    loader->SetData(Korvo::Asset::AssetSound, i, sounds.back().get());
  }
  soundService = std::make_unique<Qor::Service::ScopedService>(Qor::ServiceName::Sound, &sound);

  for (int i = 0; i < 3; ++i) host.SetBinding(i, BoundKeys[i]);
  factory.Register("GSGame", &Korvo::CreateInstance<CGSGame>);
  factory.Register("GSBonus", &Korvo::CreateInstance<CGSBonus>);
  factory.Register("GSMenu", &Korvo::CreateInstance<StubState>);
  factory.Register("GSOptions", &Korvo::CreateInstance<StubState>);
  requests = std::make_unique<Korvo::GameStateRequests<KRenderer>>(manager, factory);
  // Whatever earlier tests left queued (twice: what a delivery posts waits for the next).
  Deliver();
  Deliver();
  // Listens only now, so that the old requests just drained cannot change this test's stack.
  Qor::GetEventQueue()->AddListener(requests.get());
  // A fixed seed makes what is drawn from std::rand repeat from run to run.
  std::srand(7);
}

void PlayStateFixture::TearDown() {
  while (!manager.IsEmpty()) manager.PopAnyState({});
  // Taken off the queue before it is destroyed, so the queue keeps no dead listener.
  Qor::GetEventQueue()->RemoveListener(requests.get());
  requests.reset();
  soundService.reset();
  Korvo::Asset::KAssetLoader* loader = Korvo::Asset::GetAssetLoader();
  for (std::int32_t i = 0; i < loader->Count(Korvo::Asset::AssetSound); ++i)
    loader->SetData(Korvo::Asset::AssetSound, i, nullptr);
  WorldFixture::TearDown();
}

void PlayStateFixture::Deliver() { Qor::GetEventQueue()->ProcessQueue(); }

void PlayStateFixture::Frame(float elapsed) {
  manager.Tick();
  manager.Tick();
  manager.Update(elapsed);
  Deliver();
}

CGSGame* PlayStateFixture::StartGame() {
  auto* game = new CGSGame();
  manager.PushState(game);
  return game;
}

void PlayStateFixture::RunToWaveOver(CGSGame& game) {
  while (!game.IsWaveOver()) {
    // Removed before each tick, so a missile started in one tick does not live through the next.
    game.World().Units().remove_if([](const Unit& unit) { return unit.type == "Missile"; });
    manager.Tick();
  }
}

void PlayStateFixture::PlayThroughWave(CGSGame& game) {
  RunToWaveOver(game);
  // The bonus comes once the explosions still on the field have gone.
  for (int frame = 0; frame < 100 && Stack() == "GSGame"; ++frame) {
    // No ticks here: up to 100 updates of 0.05, 5.0 in all, let the explosions run out.
    manager.Update(0.05f);
    Deliver();
  }
  ASSERT_EQ(Stack(), "GSGame GSBonus");
  host.input.Press(CGSGame::EscapeKey);
  // No time passes, so only the Escape press can end the count.
  manager.Update(0.0f);
  manager.Tick();
  Deliver();
  ASSERT_EQ(Stack(), "GSGame");
}

std::string PlayStateFixture::Stack() const {
  std::string names;
  for (auto* state : manager.States()) names += (names.empty() ? "" : " ") + state->GetClassName();
  return names;
}

int PlayStateFixture::CountUnits(const CGSGame& game, const std::string& type) const {
  return static_cast<int>(std::count_if(game.World().Units().begin(), game.World().Units().end(),
                                        [&](const Unit& unit) { return unit.type == type; }));
}

}  // namespace PlayTest
