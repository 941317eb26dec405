#pragma once
// The engine's application: console, frame-event listener, state stack, renderer and
// main loop. The game's application class derives from it; there is one in a process.

#include <memory>
#include <string>

#include "base/events/EventQueue.h"
#include "base/log/DebugService.h"
#include "base/plugin_border/KRenderer.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Framework.h"
#include "engine/assets/AssetBuilder.h"
#include "engine/console/Console.h"
#include "engine/states/CloneFactory.h"
#include "engine/states/GUIGameStateManager.h"
#include "engine/states/GameStateRequests.h"
#include "engine/states/OutputEvent.h"

namespace Korvo {

class CKFrameApp : public Console,
                   public Qor::EventListener<Qor::Gamebase::tKFrameEvent>,
                   public Qor::IGlobalEventListener,
                   public Qor::Gamebase::Framework,
                   public FrameLoop {
 public:
  using StateManager = GUIGameStateManager<KRenderer>;

  // The platform's clock, message queue, plug-in libraries and main window.
  CKFrameApp();
  // The same with the platform pieces given (tests).
  CKFrameApp(IFrameClock& clock, IMessagePump& pump, IPluginBinder& binder, std::unique_ptr<IAppWindow> window);
  ~CKFrameApp() override;

  // The game's hooks.
  virtual bool InitGame() { return true; }
  virtual void ExitGame() {}
  virtual void Render(KRenderer* renderer);
  // Called by the main window's procedure chain.
  virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // Framework
  bool LoadRenderer(const char* file) override;
  int Run() override;
  bool LoadPlugins() override;
  void UnloadPlugins() override;

  int InitInstance();
  void ToggleConsole();
  bool ToggleFullscreen();
  virtual void SetWindowMode(int width, int height, int depthBits);
  // One entered console line: quit, name=value, "SwitchRenderer <file>", value listing.
  void HandleConsoleLine(const std::string& line);

  bool ProcessEvent(const Qor::Gamebase::tKFrameEvent& event) override;
  void OnGlobalEvent(const Qor::tGlobalEvent& event) override;

  KRenderer* Renderer() const { return renderer; }
  StateManager& States() { return stateManager; }
  Qor::DebugService& Logger() { return debugService; }
  int ScreenshotCount() const { return screenshotCounter; }

 protected:
  // One fixed step and the frame's work.
  void TickActiveState() override;
  void ProcessFrameEvents() override { ProcessQueues(); }
  void UpdateInput(float elapsed) override;
  void TakeScreenshotIfAsked() override;
  void UpdateStates(float elapsed) override { stateManager.Update(elapsed); }
  void RenderScene() override;
  void RunQuitSequence() override;

  // What the windowing system does; the host build has no windows.
  virtual bool CreateAppWindow(int width, int height, const std::string& caption, int iconId);
  virtual std::string SystemCommandLine();
  virtual void ShowSplash();
  virtual void ShowErrorBox(const char* text, const char* caption);
  virtual void DestroyAppWindow();
  // The window procedure stops calling into the application.
  virtual void DetachWindowProcedure();
  // Drawn last in a frame while the console is open; without a renderer, with the
  // system's drawing calls.
  virtual void DrawConsole();
  void DrawConsoleWithRenderer();
  void PresentFrame();
  void PopAllStates();
  void SaveSettingsFile();
  // Builds the asset objects of the project's index and prepares the tile animations.
  void LoadAndPrepareAssets();
  void ReleaseAssets();
  void AdvanceTileAnimations(float elapsed) override;

  KRenderer* renderer = nullptr;
  KFont* consoleFont = nullptr;
  std::string windowClassName = "KFrameWndClass";
  Qor::DebugService debugService;
  Asset::AssetBuilder assetBuilder;
  int screenshotCounter = 0;
  int shutDownId = 0;

 private:
  void RegisterServicesAndEvents();

  CCloneFactory& stateFactory;
  StateManager stateManager;
  GameStateRequests<KRenderer> stateRequests;
};

// The one application object of the process, or null before it exists.
CKFrameApp* GetApplication();

}  // namespace Korvo
