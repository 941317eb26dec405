#pragma once
// The engine's application: console, frame-event listener, state stack, renderer and
// main loop. The game's application class derives from it; there is one in a process.

#include <memory>
#include <string>
#include <vector>

#include "base/events/EventQueue.h"
#include "base/log/DebugService.h"
#include "base/plugin_border/KRenderer.h"
#include "base/plugin_border/SectionData.h"
#include "engine/app/DisplayModeFit.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/Framework.h"
#include "engine/app/GUIRoot.h"
#include "engine/app/WindowSystem.h"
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
  // Applies the GUI settings element with the text table and the value registry (the
  // GUI's theme and localisation, which the game supplies).
  using ThemeLoader = Qor::Delegate<bool(const Qor::Strings::XMLElement*, Qor::Database::Table*,
                                         Qor::Gamebase::LocalRegistry*)>;

  // The platform's clock, message queue, plug-in libraries, window system and main window.
  CKFrameApp();
  // The same with the platform pieces given (tests).
  CKFrameApp(IFrameClock& clock, IMessagePump& pump, IPluginBinder& binder, IWindowSystem& windows,
             std::unique_ptr<IAppWindow> window);
  ~CKFrameApp() override;

  // The game's hooks.
  virtual bool InitGame() { return true; }
  virtual void ExitGame() {}
  // Clears, then draws through the GUI root: the background, each state's screen from
  // the bottom of the stack up, then the other top-level components. Without a GUI root
  // each state renders itself.
  virtual void Render(KRenderer* renderer);
  // Called by the main window's procedure chain; the window system turns the message
  // into a call of one of the handlers below.
  virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

  // The main window's messages.
  // Destroyed: the game ends, frame events stop reaching the application, the message
  // queue ends.
  void OnWindowDestroyed();
  // The client size changed: the renderer and the display mode follow it.
  void OnWindowSized();
  void OnWindowActivated(bool active);
  void OnPaint();
  // Closing asks for the quit sequence; the window goes at its end.
  void OnClose() { Quit(0); }
  // True when the renderer paints the whole client area, so the background is not erased.
  bool OnEraseBackground() const { return renderer != nullptr; }
  // The cursor over the client area.
  void OnSetCursor();
  // Data sent by another program: "[set]name=value" sets a value. At most size - 1
  // bytes are read, up to the first zero byte.
  void OnCopyData(const char* data, std::size_t size);
  // Key codes of the window system: F11 opens or closes the console.
  void OnKeyDown(int key);
  // A typed character, for the console's input line while it is open.
  void OnChar(int character);
  // A character typed with Alt: Enter toggles full screen. False: not handled.
  bool OnSysChar(int character);

  // Framework
  bool LoadRenderer(const char* file) override;
  int Run() override;
  bool LoadPlugins() override;
  void UnloadPlugins() override;
  // Every game state, top first.
  void OnDeactivate() override { stateManager.DeactivateAll(); }
  void OnActivate() override { stateManager.ActivateAll(); }

  int InitInstance();
  void ToggleConsole();
  bool ToggleFullscreen();
  virtual void SetWindowMode(int width, int height, int depthBits);
  // One entered console line: quit, name=value, "SwitchRenderer <file>", value listing.
  void HandleConsoleLine(const std::string& line);

  bool ProcessEvent(const Qor::Gamebase::tKFrameEvent& event) override;
  void OnGlobalEvent(const Qor::tGlobalEvent& event) override;

  // After the assets are built, and again from the game's start: the GUI settings
  // element's text table becomes the current one and the theme is applied; the GUI
  // root's default font and edge skin; the tile animations.
  void PrepareLoadedAssets();
  // The environment's notice ("GUI", "AssetsLoaded"): the GUI root's default font and
  // edge skin from the GUI settings element.
  void OnAssetsLoaded(int kind, const char* name, const char* message, Qor::IService* service);
  void SetThemeLoader(ThemeLoader loader) { themeLoader = loader; }
  Qor::Database::Table* TextTable() const { return textTable; }

  // The cursor over the client area: the section drawn at the mouse position less the
  // hot spot (the system's arrow hidden), or the system's arrow.
  void ShowSpriteCursor(const SectionData& section, int hotSpotX, int hotSpotY);
  void ShowSystemCursor();
  // Draws the sprite cursor with its top left at (x, y) less the hot spot; nothing unless
  // the cursor is shown as a sprite and a renderer is loaded.
  void DrawCursor(int x, int y);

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
  // The GUI root's per-frame update.
  void Update(float elapsed) override;
  void RenderScene() override;
  void RunQuitSequence() override;

  // Registers the window class and makes the main window; then loads the assets, unless
  // the class was refused. True when the window exists.
  bool CreateAppWindow(int width, int height, const std::string& caption, int iconId);
  void ShowErrorBox(const char* text, const char* caption);
  void* MainWindowHandle() const { return window ? window->GetHandle() : nullptr; }
  void InvalidateWindow();
  // Drawn last in a frame while the console is open; without a renderer, with the
  // system's drawing calls.
  void DrawConsole();
  void DrawConsoleWithRenderer();
  void PresentFrame();
  // The sprite cursor at the input plug-in's mouse position, when there is one.
  void DrawCursorAtMouse();
  // The settings file of the per-user folder; without one, the defaults.
  void ReadSettingsFile();
  // The render frame's display mode, and the start-up size windowed in 16 bits.
  DisplayMode FrameMode() const;
  void SetFrameMode(const DisplayMode& mode);
  DisplayMode StartupMode() const;
  // The render frame's mode made one the game can start in (FitDisplayMode with the
  // desktop and the renderer's mode list), with a log line; true when it changed.
  bool SettleDisplayMode();
  // The warning that the mode of the settings file is not used, with the reason.
  void WarnOfModeChange(const DisplayModeFit& fit);
  // Creates the loaded renderer's device in the mode asked for, or in one the game can
  // start in: a full-screen mode it cannot make gives the start-up window. A changed mode
  // is written to the settings file at once. False when not even the window was made.
  bool CreateRendererInUsableMode(const DisplayMode& asked);
  std::vector<DisplayMode> RendererModes() const;
  // Sets the window for the render frame's mode and creates the renderer's device in it,
  // with the vertical sync asked for; the render frame takes the size the renderer has.
  bool CreateRenderer();
  // Vertical sync for the renderers that LoadPlugins creates (off unless asked for): each
  // gets it before its device is made, which is then made with it, not reset for it.
  void SetVerticalSync(bool on) { verticalSync = on; }
  // Before the game starts: without an asset project nothing can be shown. Tells the
  // player which file it is; false then.
  bool CheckAssetProject();
  // A start that failed: the plug-ins and assets go, the window stops calling the
  // application. The exit code.
  int AbandonStart();
  void PopAllStates();
  void SaveSettingsFile();
  // Builds the asset objects of the project's index and prepares the tile animations.
  void LoadAndPrepareAssets();
  void ReleaseAssets();
  void AdvanceTileAnimations(float elapsed) override;
  // The GUI root (service "GUI"), or null.
  static IGUIRoot* GUIRoot();
  // Before the renderer is switched or released: the GUI forgets what it made.
  void ReleaseGUIRendererResources();

  IWindowSystem& windows;
  KRenderer* renderer = nullptr;
  KFont* consoleFont = nullptr;
  // The arrow shows over the client area only when the cursor is shown and not drawn
  // as a sprite.
  bool cursorShown = false;
  bool cursorAsSprite = false;
  SectionData cursorSection;
  int cursorHotSpotX = 0;
  int cursorHotSpotY = 0;
  KRenderer::Colour cursorColour = 0xFFFFFFFF;
  std::string windowClassName = "KFrameWndClass";
  Qor::DebugService debugService;
  Asset::AssetBuilder assetBuilder;
  int screenshotCounter = 0;
  int shutDownId = 0;

 private:
  void RegisterServicesAndEvents();
  Qor::EnvironmentListener EnvironmentHandler();
  // The environment's notices: the GUI root coming and going, and its assets.
  void OnEnvironmentEvent(int kind, const char* name, const char* message, Qor::IService* service);
  // The state manager hears the GUI root's output events while both exist.
  void AttachStatesToGUI(IGUIRoot* gui);
  void DetachStatesFromGUI();
  void ApplyGUIAssets();
  // Once, after the first frame is presented: "first frame drawn" on the log channel
  // "Startup" (the switch "/log:Startup" turns it on), for whoever times the start-up.
  void AnnounceFirstFrame();

  // "GlobalRegistry", "GlobalQueue" and "ImageLoader"; "Logger" and "WindowFrame". The
  // window's chain leaves between the two on shut-down.
  Qor::Service::ServiceRegistrations globalServices;
  Qor::Service::ServiceRegistrations frameServices;
  CCloneFactory& stateFactory;
  StateManager stateManager;
  GameStateRequests<KRenderer> stateRequests;
  ThemeLoader themeLoader;
  Qor::Database::Table* textTable = nullptr;
  // The producer of the GUI root's output events that the state manager listens to.
  Qor::IEventProducer<GUI::OutputEvent>* guiOutputs = nullptr;
  // The screens drawn in a frame; kept to reuse its storage.
  std::vector<GUI::Component*> drawnScreens;
  bool firstFrameDrawn = false;
  bool verticalSync = false;
};

// The one application object of the process, or null before it exists.
CKFrameApp* GetApplication();

}  // namespace Korvo
