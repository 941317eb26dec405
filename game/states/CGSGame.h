#pragma once
// The play field in play: waves of enemy missiles in salvos, the player's shots from the
// three cannons by their keys towards the mouse (one as a key goes down, then one per game
// tick while it stays down, so that the rate is the same at every frame rate), the score, the bonus count pushed at the
// end of every wave, the options screen on Escape, and game over when the last cannon is
// lost, after which the menu comes five seconds later, or at once on Escape. Made by the
// class name "GSGame".

#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "engine/states/GameState.h"
#include "game/states/CannonKeys.h"
#include "game/states/PlayField.h"
#include "game/states/WaveSpawner.h"
#include "game/world/UnitEventSink.h"
#include "game/world/UnitWorld.h"

namespace Korvo {
struct InputPoint;
}

class CGSGame : public Korvo::GUIGameState<KRenderer> {
 public:
  // The scan code of Escape, which leaves the play for the options screen.
  static constexpr int EscapeKey = 1;
  // Game ticks after the loss of the last cannon until the menu comes back (5 seconds).
  static constexpr std::int32_t GameOverTicks = 200;
  // Points for an enemy missile caught by an explosion.
  static constexpr std::int32_t MissilePoints = 50;

  CGSGame();
  // A copy carries the score, the wave and the schedule, but an empty field: the units
  // own their controllers, and Init sets up a field of its own anyway.
  CGSGame(const CGSGame& other);
  ~CGSGame() override;

  Korvo::ICloneAble* Clone() override;
  void Init() override;
  void Exit() override;
  void Render(KRenderer* renderer) override;
  void Update(float elapsed) override;
  void Tick() override;
  void Resume() override;

  // Receives the unit world's game events while this state lives.
  void OnUnitEvent(int code, Unit* unit, int value);
  // Sets up wave w: the field cleared for it, the intact cannons refilled, its salvos.
  void StartWave(std::int32_t wave);
  // Fires one player missile from (x, y) towards the target.
  void LaunchPlayerMissile(std::int32_t x, std::int32_t y, const Korvo::InputPoint& target);

  // What the bonus count reads and changes.
  UnitWorld& World() { return world_; }
  const UnitWorld& World() const { return world_; }
  std::int32_t Score() const { return score_; }
  void AddScore(std::int32_t points) { score_ += points; }

  std::int32_t Wave() const { return wave_; }
  const WaveSpawner& Spawner() const { return spawner_; }
  bool IsWaveOver() const { return waveOver_; }
  bool IsGameOver() const { return gameOver_; }

 private:
  UnitEventSink::Handler SinkHandler() { return UnitEventSink::Handler(this, &CGSGame::OnUnitEvent); }
  // Only the state on top of the stack plays; one without a stack plays on its own.
  bool IsTopmost() const;
  // The bonus count for this game goes on top.
  void PushBonus();
  // Each cannon whose key went down since the last frame fires once.
  void FirePressedCannons();
  // Each cannon whose key went down in an earlier frame and is still held fires once.
  void FireHeldCannons();
  // The cannon fires one missile towards the mouse if it has one left.
  void Fire(int cannon);
  void CountGameOver();
  // The game that is over goes into the scores, and the menu is asked for.
  void FinishGame();
  void DrawScoreLine(KRenderer& renderer) const;

  UnitWorld world_;
  WaveSpawner spawner_;
  std::int32_t score_ = 0;
  std::int32_t wave_ = 1;
  bool nextWaveOnResume_ = false;
  bool waveOver_ = false;
  bool gameOver_ = false;
  std::int32_t cannonsAlive_ = PlayField::CannonCount;
  std::int32_t gameOverTicks_ = 0;
  // Keys held when the game starts or comes back fire only once they were seen up.
  CannonKeys keys_;
};
