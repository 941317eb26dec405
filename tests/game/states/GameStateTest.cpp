/*
 * Checks the play state from the planning of a wave to the end of a game. Ticks launch the planned
 * salvos, repeat the fire of held keys and run the pause after game over, while updates look at
 * the keys and move the world, so each test picks the calls that bring about just the effect it
 * needs. Changes of state are posted as requests and show on the stack only after Deliver. Units
 * report hits and points through one shared event sink, which a game takes when it starts and must
 * give up when it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/states/CGSGame.h"
#include "game/states/PlayField.h"
#include "game/states/WaveSpawner.h"
#include "game/world/UnitControllers.h"
#include "tests/game/states/PlayStateTestSupport.h"

namespace {

using PlayTest::BoundKeys;
using PlayTest::PlayStateFixture;
using Schedule = std::map<std::int32_t, std::int32_t>;

class GameStateTest : public PlayStateFixture {
 protected:
  // A game with this score whose last three cannons are hit: it is over.
  CGSGame* LoseGameWith(int score) {
    // The missiles are placed on the cannons, so a step of one millisecond is enough for all to
    // hit. No tick has run, so the wave's own missiles are not in the air yet. The score goes in
    // first, while the game is still in play.
    CGSGame* game = StartGame();
    game->OnUnitEvent(UnitEventScore, nullptr, score);
    for (int x : PlayField::CannonX) game->World().SpawnUnit("Missile", x, 552, 0);
    manager.Update(0.001f);
    EXPECT_TRUE(game->IsGameOver());
    return game;
  }
};

// The schedule maps a tick of the wave to the number of missiles launched at it; the speed is in
// pixels per second.
struct WaveCase {
  std::int32_t wave;
  Schedule schedule;
  float speed;
};

// The speed starts at 80 and grows by 4 a wave, so wave 30 has 80 + 29 x 4 = 196. The salvos of
// wave 30 equal those of wave 6: the number of missiles stops growing while the speed goes on.
TEST_F(GameStateTest, WavesPlanTheirSalvosAndSpeed) {
  const WaveCase cases[] = {
      {1, {{0, 7}}, 80.0f},
      {2, {{0, 8}}, 84.0f},
      {3, {{0, 5}, {100, 5}}, 88.0f},
      {4, {{0, 5}, {100, 5}}, 92.0f},
      {5, {{0, 6}, {100, 6}}, 96.0f},
      {6, {{0, 4}, {100, 4}, {200, 4}}, 100.0f},
      {30, {{0, 4}, {100, 4}, {200, 4}}, 196.0f},
  };
  for (const WaveCase& c : cases) {
    UnitWorld field;
    WaveSpawner spawner;
    // A tick left over from an earlier wave must be reset by WaveStart, or the first salvo would
    // not come at tick 0.
    spawner.scheduleTick = 55;
    WaveStart(field, c.wave, spawner);
    EXPECT_EQ(spawner.schedule, c.schedule) << "wave " << c.wave;
    EXPECT_EQ(spawner.scheduleTick, 0) << "wave " << c.wave;
    EXPECT_FLOAT_EQ(spawner.missileSpeed, c.speed) << "wave " << c.wave;
  }
  EXPECT_EQ(sound.Count("Sirene"), 7);
}

TEST_F(GameStateTest, SalvosStartAtTheirTicksFromInsideTheField) {
  UnitWorld field;
  WaveSpawner spawner;
  WaveStart(field, 6, spawner);
  std::map<int, int> launchedAt;
  // The world is never stepped here, so its unit list can only grow and each growth is one salvo.
  // The 400 calls run well past the last salvo at tick 200.
  for (int tick = 0; tick < 400; ++tick) {
    const std::size_t before = field.Units().size();
    SpawnScheduledMissiles(spawner, field);
    if (field.Units().size() != before) launchedAt[tick] = static_cast<int>(field.Units().size() - before);
  }
  EXPECT_EQ(launchedAt, (std::map<int, int>{{0, 4}, {100, 4}, {200, 4}}));
  EXPECT_TRUE(spawner.schedule.empty());
  // Once the schedule is spent the tick stands still.
  EXPECT_EQ(spawner.scheduleTick, 201);
  for (const Unit& missile : field.Units()) {
    EXPECT_EQ(missile.type, "Missile");
    EXPECT_GE(missile.x, 0);
    EXPECT_LT(missile.x, PlayField::Width);
    EXPECT_NEAR(std::hypot(missile.vx, missile.vy), 100.0f, 1e-3f);
  }
}

TEST_F(GameStateTest, TheFirstWaveLaunchesSevenMissilesAtItsFirstTick) {
  CGSGame* game = StartGame();
  EXPECT_EQ(CountUnits(*game, "Cannon"), 3);
  EXPECT_EQ(CountUnits(*game, "City"), 6);
  EXPECT_EQ(CountUnits(*game, "Missile"), 0);
  manager.Tick();
  EXPECT_EQ(CountUnits(*game, "Missile"), 7);
  // Going past tick 100, where later waves have a second salvo, shows that the first wave has just
  // the one.
  for (int i = 0; i < 150; ++i) manager.Tick();
  EXPECT_EQ(CountUnits(*game, "Missile"), 7);
}

TEST_F(GameStateTest, AWaveIsOverOnlyWhenTheScheduleIsSpentAndNoMissileIsLeft) {
  CGSGame* game = StartGame();
  // Wave 3 replaces the plan of wave 1 before any tick has run, so no salvo of seven gets in the
  // way.
  game->StartWave(3);
  // Salvos at 0 and 100: an empty sky in between is no end of the wave.
  manager.Tick();
  game->World().Units().remove_if([](const Unit& unit) { return unit.type == "Missile"; });
  // The first tick above was tick 0 and this loop runs ticks 1 to 99, so the next one is tick 100
  // and launches the second salvo.
  for (int tick = 1; tick < 100; ++tick) manager.Tick();
  EXPECT_FALSE(game->IsWaveOver());
  manager.Tick();  // the second salvo
  ASSERT_TRUE(game->Spawner().schedule.empty());
  // A missile marked dead still counts until the world has removed it.
  for (Unit& unit : game->World().Units())
    if (unit.type == "Missile") unit.dead = true;
  manager.Tick();
  EXPECT_FALSE(game->IsWaveOver());
  game->World().Step(0.001f);
  manager.Tick();
  EXPECT_TRUE(game->IsWaveOver());
}

// The bonus is asked for in an update, after the check that the sky is clear. While one of these
// units is in the list the request must wait, even though the wave itself is over.
TEST_F(GameStateTest, TheBonusComesOnlyWhenNoShotOrExplosionIsLeft) {
  for (const char* shot : {"Explosion", "HurtingExplosion", "PlayerMissile"}) {
    CGSGame* game = StartGame();
    RunToWaveOver(*game);
    Unit* left = game->World().SpawnUnit(shot, 100, 100, 0);
    manager.Update(0.0f);
    Deliver();
    EXPECT_EQ(Stack(), "GSGame") << shot;
    left->dead = true;
    manager.Update(0.001f);  // still there at the check, removed by the step
    manager.Update(0.001f);
    Deliver();
    ASSERT_EQ(Stack(), "GSGame GSBonus") << shot;
    EXPECT_EQ(Top()->Params(), (Korvo::StateParams{{"GSGame", Korvo::StateAddressText(game->Address())}}));
    // Asking for the bonus clears the flag, so that the covered game does not ask for another one.
    EXPECT_FALSE(game->IsWaveOver());
    while (!manager.IsEmpty()) manager.PopAnyState({});
  }
}

TEST_F(GameStateTest, ACannonFiresAtItsKeysPressThenOncePerTickWhileItIsHeld) {
  CGSGame* game = StartGame();
  host.input.mouseX = 300;
  host.input.mouseY = 200;
  host.input.Press(BoundKeys[1]);
  // The press fires within the update itself, without waiting for a tick: 10 missiles become 9.
  manager.Update(0.01f);
  EXPECT_EQ(game->World().cannons[1].missiles, 9);
  // Frames between ticks fire no more, however many come.
  for (int frame = 0; frame < 20; ++frame) manager.Update(0.001f);
  EXPECT_EQ(game->World().cannons[1].missiles, 9);
  // Nine missiles are left, so ticks 1 to 9 empty the stock and ticks 10 to 12 must not take it
  // below zero.
  for (int tick = 1; tick <= 12; ++tick) {
    manager.Tick();
    EXPECT_EQ(game->World().cannons[1].missiles, std::max(0, 9 - tick)) << tick;
  }
  // All ten shots are still flying: the updates came to 0.03 seconds, and a flight takes about
  // 1.87.
  EXPECT_EQ(CountUnits(*game, "PlayerMissile"), 10);
  EXPECT_EQ(game->World().cannons[0].missiles, 10);
  EXPECT_EQ(game->World().cannons[2].missiles, 10);
  // Either of two launch sounds may play for a shot, so only their sum is fixed.
  EXPECT_EQ(sound.Count("Missile.Launch.1") + sound.Count("Missile.Launch.2"), 10);

  const Unit* shot = nullptr;
  for (const Unit& unit : game->World().Units())
    if (unit.type == "PlayerMissile" && !shot) shot = &unit;
  ASSERT_NE(shot, nullptr);
  auto* controller = dynamic_cast<PlayerMissileController*>(shot->controller.get());
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->startX, 400);
  EXPECT_EQ(controller->startY, 560);
  EXPECT_EQ(controller->targetX, 300);
  EXPECT_EQ(controller->targetY, 200);
  // sqrt(100^2 + 360^2) pixels at 200 pixels per second.
  EXPECT_NEAR(controller->path.duration, std::sqrt(100.0f * 100.0f + 360.0f * 360.0f) / 200.0f, 1e-5f);
}

TEST_F(GameStateTest, ADestroyedCannonStaysEmptyWhileTheOthersAreRefilledEveryWave) {
  CGSGame* game = StartGame();
  // x = 400 is the middle cannon, index 1. The stock of cannon 0 is lowered as well, so that its
  // return to 10 proves a refill and not an untouched stock.
  game->World().SpawnUnit("Missile", 400, 552, 0);
  manager.Update(0.001f);
  ASSERT_EQ(CountUnits(*game, "Cannon.Destroyed"), 1);
  game->World().cannons[0].missiles = 2;
  PlayThroughWave(*game);
  EXPECT_EQ(game->Wave(), 2);
  EXPECT_EQ(game->World().cannons[0].missiles, 10);
  EXPECT_EQ(game->World().cannons[1].missiles, 0);
  EXPECT_EQ(game->World().cannons[2].missiles, 10);
  host.input.down.insert(BoundKeys[1]);
  manager.Update(0.01f);
  EXPECT_EQ(CountUnits(*game, "PlayerMissile"), 0);
  // A second wave shows that the destroyed cannon is passed over at each refill, not just at the
  // first one after the hit.
  PlayThroughWave(*game);
  EXPECT_EQ(game->World().cannons[1].missiles, 0);
  EXPECT_FALSE(game->IsGameOver());
}

// The high score before the game, the score of the game and the high score expected after it.
struct GameOverCase {
  int highBefore;
  int score;
  int highAfter;
};

TEST_F(GameStateTest, LosingTheThirdCannonEndsTheGameAndTheMenuComesTwoHundredTicksLater) {
  for (const GameOverCase& c : {GameOverCase{2000, 1500, 2000}, GameOverCase{100, 1500, 1500}}) {
    // The 7 marks the last score as not yet written. It must still be there one tick before the
    // pause ends, and the high score changes only if the game beat it: 1500 replaces 100 but not
    // 2000.
    host.scores = {c.highBefore, 7};
    CGSGame* game = LoseGameWith(c.score);
    ASSERT_TRUE(game->IsGameOver());
    host.input.down.insert(BoundKeys[0]);
    for (int tick = 1; tick < CGSGame::GameOverTicks; ++tick) manager.Tick();
    manager.Update(0.05f);  // no cannon can fire any more
    EXPECT_EQ(CountUnits(*game, "PlayerMissile"), 0);
    Deliver();
    EXPECT_EQ(Stack(), "GSGame");
    EXPECT_EQ(host.scores.last, 7);

    // The change is asked for on every tick until it is carried out; still one menu comes.
    manager.Tick();
    manager.Tick();
    EXPECT_EQ(host.scores.last, c.score);
    EXPECT_EQ(host.scores.high, c.highAfter);
    Deliver();
    EXPECT_EQ(Stack(), "GSMenu");
    while (!manager.IsEmpty()) manager.PopAnyState({});
    // The key must be up again before the next case starts its game, or it would count as held
    // over.
    host.input.down.clear();
  }
}

// In the pause after game over there is nothing left to pause: Escape goes on to the
// menu at once, with the game in the scores, and the options never open over the game.
TEST_F(GameStateTest, EscapeInTheGameOverPauseGoesToTheMenuWithTheScore) {
  for (const GameOverCase& c : {GameOverCase{4770, 1050, 4770}, GameOverCase{0, 1290, 1290}}) {
    host.scores = {c.highBefore, 7};
    ASSERT_TRUE(LoseGameWith(c.score)->IsGameOver());
    // Ten ticks are far short of the pause, so the menu can only come from the key.
    for (int tick = 0; tick < 10; ++tick) manager.Tick();

    host.input.Press(CGSGame::EscapeKey);
    manager.Update(0.02f);
    // The scores are written as the key is handled, before the request for the menu is delivered.
    EXPECT_EQ(host.scores.last, c.score);
    EXPECT_EQ(host.scores.high, c.highAfter);
    Deliver();
    EXPECT_EQ(Stack(), "GSMenu");
    while (!manager.IsEmpty()) manager.PopAnyState({});
    host.input.Release(CGSGame::EscapeKey);
  }
}

TEST_F(GameStateTest, EscapeOpensTheOptionsOverTheGameAndComingBackStartsNoWave) {
  CGSGame* game = StartGame();
  Unit* missile = game->World().SpawnUnit("Missile", 100, 100, 0);
  // At 100 pixels per second an update of 0.05 seconds would move the missile by 5 pixels, so a y
  // of 100 means the world was not stepped.
  missile->vy = 100.0f;
  host.input.Press(CGSGame::EscapeKey);
  manager.Update(0.05f);
  EXPECT_EQ(missile->y, 100);  // the world stands still in that update
  Deliver();
  ASSERT_EQ(Stack(), "GSGame GSOptions");
  EXPECT_EQ(Top()->Params(), (Korvo::StateParams{{"InGame", "1"}}));

  // Covered, the game neither moves nor fires.
  host.input.down.insert(BoundKeys[0]);
  manager.Update(0.05f);
  EXPECT_EQ(missile->y, 100);
  EXPECT_EQ(game->World().cannons[0].missiles, 10);

  static_cast<PlayTest::StubState*>(Top())->PopState();
  Deliver();
  ASSERT_EQ(Stack(), "GSGame");
  EXPECT_EQ(game->Wave(), 1);
  // No tick has run, so the first wave's salvo is still waiting; a restart would show as a second
  // "Sirene" or a higher wave number.
  EXPECT_EQ(game->Spawner().schedule, (Schedule{{0, 7}}));
  EXPECT_EQ(sound.Count("Sirene"), 1);
}

TEST_F(GameStateTest, ResumingAfterTheBonusStartsTheNextWave) {
  CGSGame* game = StartGame();
  // Emptying one cannon leaves 20 missiles for the bonus to count and shows that the new wave
  // fills it again. The total is 200 + 1200 + 750 = 2150.
  game->World().cannons[2].missiles = 0;
  PlayThroughWave(*game);
  EXPECT_EQ(game->Wave(), 2);
  EXPECT_EQ(game->Spawner().schedule, (Schedule{{0, 8}}));
  EXPECT_FLOAT_EQ(game->Spawner().missileSpeed, 84.0f);
  EXPECT_EQ(game->World().cannons[2].missiles, 10);
  EXPECT_EQ(sound.Count("Sirene"), 2);
  // The bonus paid 20 missiles, 6 cities and 3 cannons.
  EXPECT_EQ(game->Score(), 20 * 10 + 6 * 200 + 3 * 250);
}

TEST_F(GameStateTest, ACaughtMissileExplodesAndScoresFiftyOnce) {
  CGSGame* game = StartGame();
  Unit* missile = game->World().SpawnUnit("Missile", 300, 300, 0);
  // The event is raised directly, as a player's explosion would do, and its whole effect is there
  // before any update: the missile is marked dead, the points are added and the explosion stands
  // at the end of the list.
  UnitEventSink::Raise(UnitEventMissileHit, missile, 0);
  EXPECT_TRUE(missile->dead);
  EXPECT_EQ(game->Score(), CGSGame::MissilePoints);
  ASSERT_EQ(CountUnits(*game, "Explosion"), 1);
  EXPECT_EQ(game->World().Units().back().x, 300);
  EXPECT_EQ(game->World().Units().back().y, 300);

  // Two of the player's explosions over one missile: it is caught once.
  game->World().SpawnUnit("Missile", 500, 300, 0);
  // Start and target are the same point, so both shots burst at once, right on the missile. Caught
  // twice, it would bring the score to 150 instead of 100.
  game->LaunchPlayerMissile(500, 300, {500, 300});
  game->LaunchPlayerMissile(500, 300, {500, 300});
  for (int i = 0; i < 10; ++i) manager.Update(0.02f);
  EXPECT_EQ(game->Score(), 2 * CGSGame::MissilePoints);
  EXPECT_EQ(CountUnits(*game, "Missile"), 0);
}

TEST_F(GameStateTest, TheScoreLineShowsScoreWaveAndHighScore) {
  host.scores.high = 98765;
  CGSGame* game = StartGame();
  game->OnUnitEvent(UnitEventScore, nullptr, 1234);
  host.renderer.lines.clear();
  game->Render(&host.renderer);

  struct Expected {
    const char* text;
    int x, y;
  };
  // Letters are 8 pixels wide, drawn twice as large.
  const Expected lines[] = {{"SCORE 001234", 5, 2}, {"WAVE 1", 795 - 2 * 48, 2}, {"HI 098765", 400 - 72, 2}};
  ASSERT_EQ(host.renderer.lines.size(), 3u);
  for (const Expected& expected : lines) {
    const auto* line = host.renderer.FindLine(expected.text);
    ASSERT_NE(line, nullptr) << expected.text;
    EXPECT_EQ(line->x, expected.x) << expected.text;
    EXPECT_EQ(line->y, expected.y) << expected.text;
    EXPECT_EQ(line->font, &host.font);
    EXPECT_FLOAT_EQ(line->scaleX, 2.0f);
    EXPECT_FLOAT_EQ(line->scaleY, 2.0f);
    EXPECT_EQ(line->colour, 0xFFFFFFFFu);
  }
  ASSERT_EQ(host.renderer.quads.size(), 2u);
  EXPECT_EQ(host.renderer.quads[0].h, 530);
  EXPECT_EQ(host.renderer.quads[0].colours[2], 0xFF4AB1BFu);
  EXPECT_EQ(host.renderer.presets,
            (std::vector<BlendPreset>{BlendPreset::VertexColour, BlendPreset::AlphaTested, BlendPreset::AlphaTested}));

  for (int x : PlayField::CannonX) game->World().SpawnUnit("Missile", x, 552, 0);
  manager.Update(0.001f);
  // The lines of the first drawing are dropped so that the search sees only what the ended game
  // draws.
  host.renderer.lines.clear();
  game->Render(&host.renderer);
  const auto* over = host.renderer.FindLine("GAME OVER");
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(over->x, 400 - 72);
  EXPECT_EQ(over->y, 290);
}

// The sink outlives a game, so a game that stayed bound would be called after its deletion.
// Leaving the stack and being destroyed must each unbind it, and an event raised with nobody bound
// must do nothing.
TEST_F(GameStateTest, AnEndedGameNoLongerReceivesUnitEvents) {
  // Popped from the stack, and deleted without being popped.
  CGSGame* popped = StartGame();
  ASSERT_TRUE(UnitEventSink::IsBound());
  manager.PopState(popped);
  EXPECT_FALSE(UnitEventSink::IsBound());
  EXPECT_EQ(sound.stops, 1);
  UnitEventSink::Raise(UnitEventScore, nullptr, 50);

  auto standalone = std::make_unique<CGSGame>();
  standalone->Init();
  ASSERT_TRUE(UnitEventSink::IsBound());
  standalone.reset();
  EXPECT_FALSE(UnitEventSink::IsBound());
  UnitEventSink::Raise(UnitEventScore, nullptr, 50);
}

// Score and schedule are copied, but units and cannons are not. Making the copy must also leave
// the sink with the original: the 50 points go to it alone, 300 to 350.
TEST_F(GameStateTest, ACloneKeepsTheScoreButStartsWithAnEmptyField) {
  CGSGame* game = StartGame();
  game->OnUnitEvent(UnitEventScore, nullptr, 300);
  std::unique_ptr<Korvo::ICloneAble> copy(game->Clone());
  auto* clone = dynamic_cast<CGSGame*>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetClassName(), "GSGame");
  EXPECT_EQ(clone->Score(), 300);
  EXPECT_EQ(clone->Spawner().schedule, game->Spawner().schedule);
  EXPECT_TRUE(clone->World().Units().empty());
  EXPECT_TRUE(clone->World().cannons.empty());
  // The original still hears the world.
  UnitEventSink::Raise(UnitEventScore, nullptr, 50);
  EXPECT_EQ(game->Score(), 350);
  EXPECT_EQ(clone->Score(), 300);
}

}  // namespace
