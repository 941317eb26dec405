#include "game/states/CGSMenu.h"

#include "base/events/EventQueue.h"
#include "base/plugin_border/KInput.h"
#include "game/app/GameHost.h"
#include "game/states/PlayField.h"

namespace {

constexpr char ShutDownEvent[] = "App.ShutDown";
constexpr char GameState[] = "GSGame";
constexpr char OptionsState[] = "GSOptions";
constexpr int TitleTop = 50;

// Asks the application to end the program, with exit code 0.
void PostShutDown() { Qor::GetEventQueue()->PostEvent(ShutDownEvent, 0, 0, 0, 0); }

}  // namespace

CGSMenu::CGSMenu() { SetClassName(ClassName); }

CGSMenu::CGSMenu(const CGSMenu& other) : Korvo::GUIGameState<KRenderer>(other), menu_(other.menu_) {
  if (!other.scenery_.Units().empty()) PlaceScenery();
}

void CGSMenu::Init() {
  // The clone factory names a state by its registered name; the menu keeps its own.
  SetClassName(ClassName);
  IGameHost* host = GameHost();
  if (host) {
    // Presses made in the state before (a P or O during a game) must not act here.
    DiscardPresses(host->Input(), {ScanCode::Escape, ScanCode::P, ScanCode::O});
    menu_.DiscardPendingPresses();
  }
  for (std::int32_t row : {StartLine, OptionsLine, QuitLine}) menu_.AddItem(row);
  PlaceScenery();
}

void CGSMenu::PlaceScenery() {
  PlayField::PlaceScenery(scenery_);
  if (IGameHost* host = GameHost()) scenery_.SetAnimationTable(host->Animations());
}

void CGSMenu::Update(float elapsed) {
  IGameHost* host = GameHost();
  if (!host) return;
  Korvo::KInput& input = host->Input();
  // Each check acts on its own: all that apply in one update happen.
  if (input.KeyPressed(ScanCode::Escape)) PostShutDown();
  if (input.KeyPressed(ScanCode::P)) ChangeState(GameState);
  if (input.KeyPressed(ScanCode::O)) ChangeState(OptionsState);
  menu_.Update(elapsed);
  if (!menu_.IsChosen()) return;
  const std::int32_t line = menu_.ChosenLine();
  menu_.ClearChosen();
  ActOn(line);
}

void CGSMenu::ActOn(std::int32_t line) {
  switch (line) {
    case StartLine: ChangeState(GameState); break;
    case OptionsLine: ChangeState(OptionsState); break;
    case QuitLine: PostShutDown(); break;
    default: break;
  }
}

void CGSMenu::Render(KRenderer* renderer) {
  if (!renderer) return;
  PlayField::DrawSkyAndGround(*renderer);
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  scenery_.Render(*renderer);
  menu_.Render(renderer);
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  DrawTexts(*renderer);
}

void CGSMenu::DrawTexts(KRenderer& renderer) const {
  IGameHost* host = GameHost();
  KFont* font = PlayField::TextFont();
  const GameScores scores = host ? host->Scores() : GameScores();
  PlayField::DrawScores(renderer, font, scores.last, scores.high);
  PlayField::DrawLine(renderer, font, PlayField::Width / 2 - 2 * PlayField::TextWidth(font, Title), TitleTop, Title,
                      4.0f, 10.0f);
}
