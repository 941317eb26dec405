#pragma once
// The game's application: window parameters, plug-ins and default key bindings at
// start, the renderer states the game's drawing expects, and the state ticks.

#include "engine/app/KFrameApp.h"
#include "gui/loader/Loader.h"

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
  // Registers the GUI classes, which builds the GUI root; the root the loader works for.
  static GUIComponentDisplayer* StartGUI();

  int highScore = 0;
  int lastScore = 0;
  // The GUI's theme and localisation; it leaves the root's components when it goes.
  GUI::Loader guiLoader;
};
