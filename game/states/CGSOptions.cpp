#include "game/states/CGSOptions.h"

#include <algorithm>
#include <locale>
#include <string>

#include "base/plugin_border/KInput.h"
#include "engine/values/LocalRegistry.h"
#include "game/app/GameHost.h"
#include "game/states/CannonKeys.h"

namespace {

constexpr char MenuState[] = "GSMenu";

const char* VolumeName(std::int32_t row) {
  return row == CGSOptions::MusicVolumeLine ? "Music.Volume" : "FX.Volume";
}

std::string UpperCase(std::string text) {
  const std::locale& classic = std::locale::classic();
  for (char& c : text) c = std::toupper(c, classic);
  return text;
}

// The row's text followed by ": " and the tail.
std::string KeyLineText(IGameHost& host, std::int32_t row, const std::string& tail) {
  return host.GuiText(row) + ": " + tail;
}

}  // namespace

CGSOptions::CGSOptions() {
  SetClassName(ClassName);
  menu_.SetHandler(TextMenu::Handler(this, &CGSOptions::OnMenuAction));
}

CGSOptions::CGSOptions(const CGSOptions& other)
    : Korvo::GUIGameState<KRenderer>(other),
      menu_(other.menu_),
      waitingForKey_(other.waitingForKey_),
      rebindingLine_(other.rebindingLine_) {
  menu_.SetHandler(TextMenu::Handler(this, &CGSOptions::OnMenuAction));
}

void CGSOptions::Init() {
  waitingForKey_ = false;
  rebindingLine_ = 0;
  for (std::int32_t row = FirstKeyLine; row <= LastKeyLine; ++row) menu_.AddItemWithParameter(row, row - FirstKeyLine);
  for (std::int32_t row : {DisplayLine, EffectsVolumeLine, MusicVolumeLine}) menu_.AddItem(row);
  menu_.SetAdjustable(EffectsVolumeLine);
  menu_.SetAdjustable(MusicVolumeLine);
  if (InGame()) {
    menu_.AddItem(ContinueLine);
    menu_.AddItem(AbandonLine);
  } else {
    menu_.AddItem(BackLine);
  }
  for (std::int32_t row = FirstKeyLine; row <= LastKeyLine; ++row) UpdateKeyText(row);
  menu_.SetCentre(400, 300);
  menu_.SetWidth(700);
  menu_.SetHeight(0);
  if (IGameHost* host = GameHost()) {
    // An Escape or Enter left from the state before must not act here.
    DiscardPresses(host->Input(), {ScanCode::Escape});
    menu_.DiscardPendingPresses();
  }
}

void CGSOptions::UpdateKeyText(std::int32_t row) {
  IGameHost* host = GameHost();
  if (!host) return;
  const int key = host->GetBinding(menu_.GetParameter(row));
  const char* name = host->Input().KeyName(key);
  menu_.SetItemText(row, KeyLineText(*host, row, UpperCase(name ? name : "")));
}

void CGSOptions::Update(float elapsed) {
  IGameHost* host = GameHost();
  if (!host) return;
  Korvo::KInput& input = host->Input();
  if (waitingForKey_) {
    // Nothing else happens while waiting.
    AwaitKey(input);
    return;
  }
  menu_.Update(elapsed);
  if (menu_.IsChosen()) {
    const std::int32_t line = menu_.ChosenLine();
    menu_.ClearChosen();
    ActOn(line);
  }
  if (!waitingForKey_ && input.KeyPressed(ScanCode::Escape)) Leave();
}

void CGSOptions::ActOn(std::int32_t line) {
  switch (line) {
    case FirstKeyLine:
    case FirstKeyLine + 1:
    case LastKeyLine: StartRebinding(line); break;
    case DisplayLine: GameHost()->ToggleFullscreen(); break;
    case EffectsVolumeLine:
    case MusicVolumeLine: StepVolume(line); break;
    case ContinueLine: PopState(); break;
    case AbandonLine:
      PopState();
      ChangeState(MenuState);
      break;
    case BackLine: ChangeState(MenuState); break;
    default: break;
  }
}

void CGSOptions::StartRebinding(std::int32_t row) {
  IGameHost* host = GameHost();
  menu_.SetItemText(row, KeyLineText(*host, row, host->GuiText(KeyPromptRow)));
  waitingForKey_ = true;
  rebindingLine_ = row;
  // The key that chose the line is no answer to the prompt.
  host->Input().ReadKey();
}

void CGSOptions::AwaitKey(Korvo::KInput& input) {
  const int key = input.ReadKey();
  if (key == 0) return;
  // A key let go again before this frame is taken too: its press is still to be reported.
  const int scanCode = ScanCodeOfKey(input, key);
  const bool pressed = scanCode != 0 && input.KeyPressed(scanCode);
  if (!pressed && !input.KeyDown(key)) return;
  if (key != input.MapScanCode(ScanCode::Escape)) {
    Bind(key);
    return;
  }
  // Escape leaves the options, so it is no cannon key: the prompt waits on, and the
  // press is spent here, to leave nothing later either.
  DiscardPresses(input, {ScanCode::Escape});
}

void CGSOptions::Bind(int key) {
  IGameHost* host = GameHost();
  host->SetBinding(rebindingLine_ - FirstKeyLine, key);
  UpdateKeyText(rebindingLine_);
  waitingForKey_ = false;
  // The new key's press is spent: as Escape it must not leave, as Enter not choose again.
  DiscardPresses(host->Input(), {ScanCode::Escape});
  menu_.DiscardPendingPresses();
}

int CGSOptions::Volume(std::int32_t row) const { return GameHost()->Values().GetValueInt(VolumeName(row)); }

void CGSOptions::SetVolume(std::int32_t row, int volume) {
  GameHost()->Values().SetValueInt(VolumeName(row), volume);
  menu_.RefreshText(row);
}

void CGSOptions::StepVolume(std::int32_t row) {
  int volume = (Volume(row) + VolumeStep) / VolumeStep * VolumeStep;
  if (volume > MaxVolume) volume = 0;
  SetVolume(row, volume);
}

void CGSOptions::OnMenuAction(int code, TextMenuItem& item) {
  if (item.textId != EffectsVolumeLine && item.textId != MusicVolumeLine) return;
  if (code == TextMenu::Decrease)
    SetVolume(item.textId, std::max(Volume(item.textId) - VolumeStep, 0));
  else if (code == TextMenu::Increase)
    SetVolume(item.textId, std::min(Volume(item.textId) + VolumeStep, MaxVolume));
}

void CGSOptions::Leave() {
  if (InGame())
    PopState();
  else
    ChangeState(MenuState);
}

void CGSOptions::Render(KRenderer* renderer) { menu_.Render(renderer); }
