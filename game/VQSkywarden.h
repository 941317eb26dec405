#pragma once
// The game's application: window parameters, plug-ins and default key bindings at
// start, the renderer states the game's drawing expects, and the state ticks.

#include "engine/app/KFrameApp.h"

class VQSkywarden : public Korvo::CKFrameApp {
 public:
  static constexpr int IconResource = 106;

  VQSkywarden();

  void GetStartupParameters(Qor::Gamebase::StartupParameters* parameters) override;
  bool InitGame() override;
  void ExitGame() override;

  int HighScore() const { return highScore; }
  int LastScore() const { return lastScore; }

 protected:
  void FixedUpdate() override { TickActiveState(); }

 private:
  void SetDefaultBindings();

  int highScore = 0;
  int lastScore = 0;
};
