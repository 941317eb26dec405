#pragma once
// The game's application: window parameters, plug-ins and default key bindings at
// start, the renderer states the game's drawing expects, the cursor, the first state,
// the state ticks and the scores of this run. It is the game host of the states while
// it lives.

#include <memory>
#include <string>

#include "engine/app/KFrameApp.h"
#include "game/app/ButtonPressCounter.h"
#include "game/app/GameHost.h"
#include "gui/loader/Loader.h"

class VQSkywarden : public Korvo::CKFrameApp, public IGameHost {
 public:
  static constexpr int IconResource = 106;

  VQSkywarden();
  // The same with the platform pieces given (tests).
  VQSkywarden(Korvo::IFrameClock& clock, Korvo::IMessagePump& pump, Korvo::IPluginBinder& binder,
              Korvo::IWindowSystem& windows, std::unique_ptr<Korvo::IAppWindow> window);
  ~VQSkywarden() override;

  void GetStartupParameters(Qor::Gamebase::StartupParameters* parameters) override;
  bool InitGame() override;
  void ExitGame() override;

  // The "Cursor" section drawn as the cursor with its hot spot at its centre; without
  // the section (no texture), the system's arrow.
  void ChooseCursor(const Korvo::SectionData& cursor);

  // IGameHost
  Korvo::KInput& Input() override { return *input; }
  std::uint32_t LeftButtonPresses() const override { return buttonPresses.Count(); }
  KRenderer* Renderer() override { return renderer; }
  KFont* Font(const char* name) override;
  std::string GuiText(int row) const override;
  int GetBinding(int action) const override { return Framework::GetBinding(action); }
  void SetBinding(int action, int key) override { Framework::SetBinding(action, key); }
  Qor::Gamebase::LocalRegistry& Values() override { return *this; }
  bool ToggleFullscreen() override { return CKFrameApp::ToggleFullscreen(); }
  GameScores& Scores() override { return scores; }
  const Korvo::AnimationTable* Animations() const override { return &assetBuilder.Animations(); }

 protected:
  // Each fixed step ticks the active state a second time, after the main loop's tick.
  void FixedUpdate() override { TickActiveState(); }

 private:
  // Registers the GUI classes, which builds the GUI root; the root the loader works for.
  static GUIComponentDisplayer* StartGUI();
  void Start();
  void SetDefaultBindings();
  void SetRendererStates();

  GameScores scores;
  // Clicks of the input plug-in loaded as "Input", also those too quick for a frame.
  ButtonPressCounter buttonPresses;
  // The GUI's theme and localisation; it leaves the root's components when it goes.
  GUI::Loader guiLoader;
};
