/*
 * Plays a bonus tally over the game state named by the "GSGame" parameter. Ticks drive a stage
 * machine that counts missiles, then cities, then cannons, one item at a time with waits between,
 * and adds the points to the game's score as it goes. Update only notes the Escape key, and Render
 * draws from the counters without changing them. The state pops itself after the last wait, or at
 * once when it finds no game.
 */
#include "game/states/CGSBonus.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/log/DebugLog.h"
#include "base/plugin_border/KInput.h"
#include "base/text/PositionalFormat.h"
#include "engine/assets/FrameAssets.h"
#include "engine/states/GameStateManager.h"
#include "game/app/GameHost.h"
#include "game/states/CGSGame.h"
#include "game/states/PlayField.h"
#include "game/world/GameSound.h"

namespace {

constexpr char GameParam[] = "GSGame";
constexpr char CountSound[] = "Blong";

// Ticks of the waits, and between two items of a kind.
constexpr std::int32_t FirstWait = 50;
constexpr std::int32_t ItemWait = 10;
constexpr std::int32_t KindWait = 40;
constexpr std::int32_t LastWait = 50;

// Used both for the score and for the sums on screen, so the two agree.
constexpr std::int32_t MissilePoints = 10;
constexpr std::int32_t CityPoints = 200;
constexpr std::int32_t CannonPoints = 250;

constexpr int TitleTop = 100;
constexpr int LabelLeft = 200;
constexpr int SumLeft = 500;

// One line of the tally and its row of icons, shown from its counting stage on.
struct TallyRow {
  std::int32_t fromStage;
  const char* label;
  int top;
  std::int32_t points;
  const char* section;
  int iconLeft;
  int iconStep;
  int iconTop;
};

// Render pairs these rows by index with its array of counts, so both must keep the order missiles,
// cities, cannons.
constexpr TallyRow Rows[] = {
    {CGSBonus::CountMissiles, "UNUSED MISSILES:", 160, MissilePoints, "Player.Missile", 300, 10, 210},
    {CGSBonus::CountCities, "SURVIVING CITIES:", 240, CityPoints, "City", 190, 75, 280},
    {CGSBonus::CountCannons, "CANNONS LEFT:", 360, CannonPoints, "Cannon", 299, 75, 390},
};

void DrawTallyRow(KRenderer& renderer, KFont* font, const TallyRow& row, std::int32_t counted) {
  PlayField::DrawLine(renderer, font, LabelLeft, row.top, row.label);
  PlayField::DrawLine(renderer, font, SumLeft, row.top,
                      (Qor::PositionalFormat("%1% x %2% = %3% ") % counted % row.points % (counted * row.points)).Str());
  const Korvo::SectionData icon = Korvo::FrameAssets::Section(row.section);
  // Three missiles read "3 x 10 = 30" and get icons at x = 300, 310 and 320.
  for (std::int32_t i = 0; i < counted; ++i)
    renderer.RenderTextureSectionColour2d(row.iconLeft + row.iconStep * i, row.iconTop, &icon, PlayField::White,
                                          icon.width, icon.height, icon.flags, 0.0f);
}

}  // namespace

CGSBonus::CGSBonus() { SetClassName("GSBonus"); }

Korvo::ICloneAble* CGSBonus::Clone() { return new CGSBonus(*this); }

void CGSBonus::Init() {
  stage_ = WaitBeforeMissiles;
  counter_ = 0;
  missilesCounted_ = 0;
  citiesCounted_ = 0;
  cannonsCounted_ = 0;
  cursor_ = 0;
  fastForward_ = false;
}

void CGSBonus::Update(float) {
  IGameHost* host = GameHost();
  if (host && host->Input().KeyPressed(CGSGame::EscapeKey)) fastForward_ = true;
}

// Looked up anew on each tick rather than kept. The result is null without the parameter or a
// manager, and also when the state found is not a CGSGame.
CGSGame* CGSBonus::FindGame() const {
  auto param = Params().find(GameParam);
  if (param == Params().end() || GetManager() == nullptr) return nullptr;
  return dynamic_cast<CGSGame*>(GetManager()->FindState(Korvo::StateAddressOf(param->second)));
}

void CGSBonus::Tick() {
  // Once the pop is asked for, the count is over: later ticks of the same step find
  // nothing more to do.
  if (exitRequested_) return;
  CGSGame* game = FindGame();
  if (game == nullptr) {
    auto param = Params().find(GameParam);
    Qor::DebugLogWarning("CGSBonus::Tick No game state on the stack at GSGame=%s, nothing counted",
                         param == Params().end() ? "(none)" : param->second.c_str());
    PopState();
    return;
  }
  // Escape counts everything that is left, with all its sounds, in this one tick.
  do {
    // The fast loop comes to an end because each step raises a wait counter, counts one item or
    // moves on a stage, until the last stage asks for the pop.
    Step(*game);
  } while (fastForward_ && !exitRequested_);
}

bool CGSBonus::Waited(std::int32_t ticks) {
  // With 10 ticks, nine calls return false and the tenth returns true and starts over, so one item
  // is counted every ten ticks.
  if (++counter_ < ticks) return false;
  counter_ = 0;
  return true;
}

void CGSBonus::Advance(std::int32_t stage) {
  stage_ = stage;
  counter_ = 0;
  // Cities and cannons share one unit list, so each kind has to walk it from the front again.
  cursor_ = 0;
}

void CGSBonus::Step(CGSGame& game) {
  switch (stage_) {
    case WaitBeforeMissiles:
      if (Waited(FirstWait)) Advance(CountMissiles);
      break;
    case CountMissiles:
      if (Waited(ItemWait)) CountNextMissile(game);
      break;
    case WaitBeforeCities:
      if (Waited(KindWait)) Advance(CountCities);
      break;
    case CountCities:
      if (Waited(ItemWait)) CountNextUnit(game, "City", CityPoints, citiesCounted_);
      break;
    case WaitBeforeCannons:
      if (Waited(KindWait)) Advance(CountCannons);
      break;
    case CountCannons:
      if (Waited(ItemWait)) CountNextUnit(game, "Cannon", CannonPoints, cannonsCounted_);
      break;
    default:
      if (Waited(LastWait)) PopState();
      break;
  }
}

void CGSBonus::CountNextMissile(CGSGame& game) {
  for (CannonRecord& cannon : game.World().cannons) {
    if (cannon.missiles <= 0) continue;
    // The missile is taken from the game's own stock, which is how the next call knows where to go
    // on. Once no cannon has any left, a call counts nothing and changes the stage.
    --cannon.missiles;
    game.AddScore(MissilePoints);
    ++missilesCounted_;
    PlayGameSound(CountSound);
    return;
  }
  Advance(WaitBeforeCities);
}

void CGSBonus::CountNextUnit(CGSGame& game, const char* type, std::int32_t points, std::int32_t& counted) {
  const std::list<Unit>& units = game.World().Units();
  auto unit = units.begin();
  // The bound keeps the iterator from running past the end if the list has become shorter since
  // the last call.
  std::advance(unit, std::min(cursor_, units.size()));
  for (; unit != units.end(); ++unit) {
    // Counts every unit passed, also dead ones and other types, since it is a position in the
    // list. For cannon, city, dead city, city, the first call stops at 2, the second at 4, and the
    // third finds the end.
    ++cursor_;
    if (unit->dead || unit->type != type) continue;
    game.AddScore(points);
    ++counted;
    PlayGameSound(CountSound);
    return;
  }
  // Relies on each of the two unit counting stages being followed directly, in number, by the wait
  // that comes after it.
  Advance(stage_ + 1);
}

void CGSBonus::Render(KRenderer* renderer) {
  if (renderer == nullptr) return;
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  KFont* font = PlayField::TextFont();
  const std::string title = "BONUS";
  // The title is centred at double text width: 60 wide on a screen of 800 starts at (800 - 120) /
  // 2 = 340.
  PlayField::DrawLine(*renderer, font, (renderer->Width() - 2 * PlayField::TextWidth(font, title)) / 2, TitleTop,
                      title);
  const std::int32_t counted[] = {missilesCounted_, citiesCounted_, cannonsCounted_};
  for (std::size_t i = 0; i < std::size(Rows); ++i)
    if (stage_ >= Rows[i].fromStage) DrawTallyRow(*renderer, font, Rows[i], counted[i]);
}
