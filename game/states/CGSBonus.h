#pragma once
// The bonus count between two waves, drawn over the game it counts: the missiles left in
// the cannons (10 points each), the surviving cities (200 each) and the surviving cannons
// (250 each), one item at a time with a sound, straight into the game's score; then it
// pops itself. Escape counts the rest at once. Made by the class name "GSBonus"; the
// parameter "GSGame" holds the address of the game state it counts, which must be on
// the state stack.

#include <cstddef>
#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "engine/states/GameState.h"

class CGSGame;

class CGSBonus : public Korvo::GUIGameState<KRenderer> {
 public:
  // The stages of the count: waits and the three kinds of items.
  enum Stage : std::int32_t {
    WaitBeforeMissiles = 0,
    CountMissiles = 1,
    WaitBeforeCities = 2,
    CountCities = 3,
    WaitBeforeCannons = 4,
    CountCannons = 5,
    WaitBeforeEnd = 6,
  };

  CGSBonus();

  Korvo::ICloneAble* Clone() override;
  void Init() override;
  void Render(KRenderer* renderer) override;
  void Update(float elapsed) override;
  void Tick() override;

  std::int32_t CurrentStage() const { return stage_; }
  std::int32_t MissilesCounted() const { return missilesCounted_; }
  std::int32_t CitiesCounted() const { return citiesCounted_; }
  std::int32_t CannonsCounted() const { return cannonsCounted_; }

 private:
  // The game named by "GSGame" when it is a game state on this state's stack, else null.
  CGSGame* FindGame() const;
  // One step of the count.
  void Step(CGSGame& game);
  // Counts the ticks of a wait; true (and the counter restarts) when ticks have passed.
  bool Waited(std::int32_t ticks);
  void CountNextMissile(CGSGame& game);
  // Counts the next unit of the type after the cursor; at the end of the list the stage
  // after this one comes.
  void CountNextUnit(CGSGame& game, const char* type, std::int32_t points, std::int32_t& counted);
  void Advance(std::int32_t stage);

  std::int32_t stage_ = WaitBeforeMissiles;
  std::int32_t counter_ = 0;
  std::int32_t missilesCounted_ = 0;
  std::int32_t citiesCounted_ = 0;
  std::int32_t cannonsCounted_ = 0;
  // How many units of the game's list the count has passed.
  std::size_t cursor_ = 0;
  bool fastForward_ = false;
};
