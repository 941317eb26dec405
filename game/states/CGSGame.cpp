/*
 * Runs the game between two clocks. Tick spawns the scheduled missiles, fires for held keys and
 * decides when a wave is over; Update steps the world, fires for fresh presses and handles Escape.
 * What happens to units comes back through UnitEventSink to OnUnitEvent, which keeps the score and
 * the count of cannons. A wave ends in stages: Tick sets waveOver_, Update pushes the bonus count
 * once the shots are gone, and Resume starts the next wave. Init has to run before play, since it
 * binds the sink and sets up the field.
 */
#include "game/states/CGSGame.h"

#include <algorithm>

#include "base/plugin_border/KInput.h"
#include "base/text/PositionalFormat.h"
#include "engine/states/GameStateManager.h"
#include "game/app/GameHost.h"
#include "game/world/GameSound.h"
#include "game/world/UnitControllers.h"

namespace {

constexpr int TextMargin = 5;
constexpr int TextTop = 2;
constexpr int GameOverTop = 290;

Korvo::KInput* HostInput() {
  IGameHost* host = GameHost();
  return host ? &host->Input() : nullptr;
}

}  // namespace

CGSGame::CGSGame() { SetClassName("GSGame"); }

// The copy is not bound to the sink here; it receives events only after its own Init.
CGSGame::CGSGame(const CGSGame& other)
    : Korvo::GUIGameState<KRenderer>(other),
      spawner_(other.spawner_),
      score_(other.score_),
      wave_(other.wave_),
      nextWaveOnResume_(other.nextWaveOnResume_),
      waveOver_(other.waveOver_),
      gameOver_(other.gameOver_),
      cannonsAlive_(other.cannonsAlive_),
      gameOverTicks_(other.gameOverTicks_) {}

CGSGame::~CGSGame() { UnitEventSink::Unbind(SinkHandler()); }

Korvo::ICloneAble* CGSGame::Clone() { return new CGSGame(*this); }

void CGSGame::Init() {
  score_ = 0;
  cannonsAlive_ = PlayField::CannonCount;
  gameOverTicks_ = 0;
  nextWaveOnResume_ = waveOver_ = gameOver_ = false;
  UnitEventSink::Bind(SinkHandler());
  if (IGameHost* host = GameHost()) {
    world_.SetAnimationTable(host->Animations());
    keys_.TakeUp(*host);
  }
  PlayField::PlaceScenery(world_);
  StartWave(1);
}

void CGSGame::StartWave(std::int32_t wave) {
  wave_ = wave;
  WaveStart(world_, wave_, spawner_);
}

void CGSGame::Exit() {
  // The world must not report to a state that is about to go.
  UnitEventSink::Unbind(SinkHandler());
  StopAllGameSounds();
}

bool CGSGame::IsTopmost() const {
  Manager* manager = GetManager();
  return manager == nullptr || (!manager->IsEmpty() && manager->States().back() == this);
}

void CGSGame::Update(float elapsed) {
  if (!IsTopmost()) return;
  // Until the last shots are gone the code below goes on stepping the world, but fires nothing
  // new.
  if (waveOver_ && world_.NoShotsLeft()) {
    PushBonus();
    return;
  }
  Korvo::KInput* input = HostInput();
  if (input && input->KeyPressed(EscapeKey)) {
    // A game that is over has nothing left to pause: Escape goes on to the menu at once.
    if (gameOver_)
      FinishGame();
    else
      PushStateByName("GSOptions", {{"InGame", "1"}});
    return;
  }
  world_.Step(elapsed);
  if (!waveOver_) FirePressedCannons();
}

void CGSGame::PushBonus() {
  // Tells Resume that it comes back from the bonus count and not from the options. Clearing
  // waveOver_ keeps Update from pushing a second count.
  nextWaveOnResume_ = true;
  waveOver_ = false;
  PushStateByName("GSBonus", {{"GSGame", Korvo::StateAddressText(Address())}});
}

void CGSGame::FirePressedCannons() {
  IGameHost* host = GameHost();
  if (host == nullptr) return;
  keys_.Look(*host);
  for (int cannon = 0; cannon < CannonKeys::Count; ++cannon)
    if (keys_.WentDown(cannon)) Fire(cannon);
}

void CGSGame::FireHeldCannons() {
  Korvo::KInput* input = HostInput();
  if (input == nullptr) return;
  for (int cannon = 0; cannon < CannonKeys::Count; ++cannon)
    if (keys_.StillHeld(*input, cannon)) Fire(cannon);
}

void CGSGame::Fire(int cannon) {
  // A negative index turns into a huge one in the cast, so this one test refuses both ends.
  if (static_cast<std::size_t>(cannon) >= world_.cannons.size()) return;
  CannonRecord& record = world_.cannons[static_cast<std::size_t>(cannon)];
  Korvo::KInput* input = HostInput();
  // Tested before the missile is taken off, so that none is spent without a mouse position to aim
  // at.
  if (input == nullptr || record.missiles <= 0) return;
  --record.missiles;
  Korvo::InputPoint target{};
  input->MousePosition(&target);
  LaunchPlayerMissile(record.x, record.y, target);
}

void CGSGame::LaunchPlayerMissile(std::int32_t x, std::int32_t y, const Korvo::InputPoint& target) {
  Unit* missile = world_.SpawnUnit("PlayerMissile", x, y, 0);
  if (auto* controller = dynamic_cast<PlayerMissileController*>(missile->controller.get()))
    controller->Launch(x, y, target.x, target.y);
  PlayGameSoundVariant("Missile.Launch.%1%");
}

void CGSGame::Tick() {
  if (waveOver_) return;
  if (gameOver_) {
    CountGameOver();
    return;
  }
  SpawnScheduledMissiles(spawner_, world_);
  // Tested after spawning, so that an emptied schedule alone does not end the wave while missiles
  // are left. The tick that ends it fires no held keys.
  if (spawner_.schedule.empty() && world_.NoMissilesLeft())
    waveOver_ = true;
  else
    FireHeldCannons();
}

void CGSGame::CountGameOver() {
  // Asked again on every tick until the menu has taken this state's place.
  if (++gameOverTicks_ >= GameOverTicks) FinishGame();
}

// Can run more than once for the same game. With an unchanged score a repeat stores the same
// values: a score of 750 against a high of 900 leaves 900 each time.
void CGSGame::FinishGame() {
  if (IGameHost* host = GameHost()) {
    GameScores& scores = host->Scores();
    scores.last = score_;
    scores.high = std::max(scores.high, score_);
  }
  ChangeState("GSMenu");
}

void CGSGame::OnUnitEvent(int code, Unit* unit, int value) {
  switch (code) {
    case UnitEventScore:
      score_ += value;
      break;
    case UnitEventMissileHit:
      if (unit == nullptr) break;
      // The unit is only marked here, so its position can still be read for the explosion.
      unit->dead = true;
      world_.SpawnUnit("Explosion", unit->x, unit->y, 0);
      UnitEventSink::Raise(UnitEventScore, nullptr, MissilePoints);
      break;
    case UnitEventCannonLost:
      // Starts at CannonCount in Init and is not reset by StartWave, so losses add up over the
      // waves.
      if (--cannonsAlive_ <= 0) {
        gameOver_ = true;
        gameOverTicks_ = 0;
      }
      break;
    default:
      break;
  }
}

void CGSGame::Resume() {
  // Keys held over the options or the bonus count fire only once they were seen up.
  if (IGameHost* host = GameHost()) keys_.TakeUp(*host);
  if (!nextWaveOnResume_) return;
  // Cleared before the wave starts; otherwise a later return from the options would skip to
  // another wave.
  nextWaveOnResume_ = false;
  StartWave(wave_ + 1);
}

void CGSGame::Render(KRenderer* renderer) {
  if (renderer == nullptr) return;
  PlayField::DrawSkyAndGround(*renderer);
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  world_.Render(*renderer);
  // Set again so that the text does not depend on the preset the units leave behind.
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  DrawScoreLine(*renderer);
}

void CGSGame::DrawScoreLine(KRenderer& renderer) const {
  IGameHost* host = GameHost();
  KFont* font = PlayField::TextFont();
  PlayField::DrawScores(renderer, font, score_, host ? host->Scores().high : 0);
  const std::string wave = (Qor::PositionalFormat("WAVE %1%") % wave_).Str();
  // Ends TextMargin short of the right edge, taking the drawn text as twice its TextWidth: a width
  // of 60 starts the line at Width - 125.
  PlayField::DrawLine(renderer, font, PlayField::Width - TextMargin - 2 * PlayField::TextWidth(font, wave), TextTop,
                      wave);
  if (gameOver_) PlayField::DrawCentredLine(renderer, font, GameOverTop, "GAME OVER");
}
