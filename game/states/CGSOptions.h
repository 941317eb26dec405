#pragma once
// The options screen: rebinds the three cannon keys, switches between window and full
// screen, sets the effects and music volumes in steps of 10, and leaves. From the main
// menu it leads back to a new main menu; over a running game (parameter "InGame") it
// continues or abandons the game. The screen alternates between choosing a line and
// waiting for the key of a cannon line.

#include <cstdint>

#include "base/plugin_border/KRenderer.h"
#include "engine/states/GameState.h"
#include "game/menu/TextMenu.h"

class CGSOptions : public Korvo::GUIGameState<KRenderer> {
 public:
  static constexpr char ClassName[] = "GSOptions";
  // Present (with any value) when the screen lies over a running game.
  static constexpr char InGameParam[] = "InGame";
  // Rows of the "GUI" text table, which are also the lines' ids.
  enum Line : std::int32_t {
    FirstKeyLine = 3,  // 3, 4, 5: the keys of cannons 1, 2, 3
    LastKeyLine = 5,
    DisplayLine = 6,
    EffectsVolumeLine = 7,
    MusicVolumeLine = 8,
    ContinueLine = 9,
    AbandonLine = 10,
    BackLine = 11,
    // Shown on a key line while its new key is awaited.
    KeyPromptRow = 12,
  };
  static constexpr int VolumeStep = 10;
  static constexpr int MaxVolume = 100;

  CGSOptions();
  // The copy's menu calls the copy.
  CGSOptions(const CGSOptions& other);

  Korvo::ICloneAble* Clone() override { return new CGSOptions(*this); }
  void Init() override;
  void Render(KRenderer* renderer) override;
  void Update(float elapsed) override;

  // The key line of the row shows the row's text, ": " and the bound key's name in
  // upper case.
  void UpdateKeyText(std::int32_t row);
  // Left and right on the volume lines step the volume down and up by 10, within 0 to
  // 100; other codes and lines do nothing.
  void OnMenuAction(int code, TextMenuItem& item);

  const TextMenu& Menu() const { return menu_; }
  bool WaitingForKey() const { return waitingForKey_; }

 private:
  bool InGame() const { return Params().count(InGameParam) != 0; }
  void ActOn(std::int32_t line);
  void StartRebinding(std::int32_t row);
  // One look for the key of the rebinding line: a key pressed since the prompt came,
  // held or already let go; Escape is refused.
  void AwaitKey(Korvo::KInput& input);
  // Binds the key read while waiting to the cannon of the rebinding line.
  void Bind(int key);
  // Up to the next multiple of 10, from above 100 back to 0.
  void StepVolume(std::int32_t row);
  void SetVolume(std::int32_t row, int volume);
  int Volume(std::int32_t row) const;
  void Leave();

  TextMenu menu_;
  bool waitingForKey_ = false;
  // The key line being rebound.
  std::int32_t rebindingLine_ = 0;
};
