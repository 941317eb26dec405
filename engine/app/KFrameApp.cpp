/*
 * Joins the framework and the frame loop into a running application: it opens the window, loads a
 * renderer with fallbacks, forwards window messages and frame events, and shuts down in order. Run
 * goes through InitInstance, the main loop and UnloadPlugins. Window callbacks, console lines and
 * global events end in a few shared operations, such as setting a value or calling Quit. The
 * renderer pointer is the shared state to watch: it may be null, and a renderer of width 0 is
 * loaded but has no device yet, so its size must not overwrite the render frame.
 */
#include "engine/app/KFrameApp.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/graphic/codecs/StandardCodecs.h"
#include "base/io/FileStream.h"
#include "base/io/Path.h"
#include "base/log/DebugLog.h"
#include "base/os/OS.h"
#include "base/plugin_border/KTexture.h"
#include "base/services/ServiceNames.h"
#include "engine/app/ScreenshotNames.h"
#include "engine/assets/FrameAssets.h"
#include "engine/assets/KAssetLoader.h"

namespace Korvo {

using Qor::Gamebase::tKFrameEvent;
namespace FrameEvent = Qor::Gamebase;

namespace {

CKFrameApp* application = nullptr;

constexpr int KeyF3 = 61;            // of the input plug-in
constexpr int WindowKeyF11 = 122;    // of the window system
constexpr KRenderer::Colour ConsoleTextColour = 0xFFFFFFFF;
// The log channel of the start-up's milestones.
constexpr const char* StartupChannel = "Startup";

int BitsOf(int format) { return Qor::Graphic::BitsPerPixelOf(static_cast<Qor::Graphic::ImageFormat>(format)); }

// Textures whose format carries alpha are drawn alpha-tested, others opaque.
BlendPreset BlendPresetFor(const KTexture* texture) {
  using Qor::Graphic::ImageFormat;
  // A missing texture counts as a format without alpha and is drawn opaque.
  switch (texture ? texture->format : ImageFormat::None) {
    case ImageFormat::A1R5G5B5:
    case ImageFormat::A8R8G8B8:
    case ImageFormat::A8:
    case ImageFormat::A4R4G4B4:
      return BlendPreset::AlphaTested;
    default:
      return BlendPreset::Opaque;
  }
}

tKFrameEvent FrameEventOf(int type, const std::string& text = std::string()) {
  tKFrameEvent event;
  event.type = type;
  event.text = text;
  return event;
}

}  // namespace

CKFrameApp* GetApplication() { return application; }

CKFrameApp::CKFrameApp()
    : CKFrameApp(SystemFrameClock(), SystemMessagePump(), SystemPluginBinder(), SystemWindowSystem(),
                 MakeAppWindow()) {}

CKFrameApp::CKFrameApp(IFrameClock& clock, IMessagePump& pump, IPluginBinder& pluginBinder,
                       IWindowSystem& windowSystem, std::unique_ptr<IAppWindow> appWindow)
    : Framework(pluginBinder, std::move(appWindow)),
      FrameLoop(clock, pump),
      windows(windowSystem),
      stateFactory(GlobalCloneFactory()),
      stateRequests(stateManager, stateFactory) {
  application = this;
  RegisterServicesAndEvents();
}

void CKFrameApp::RegisterServicesAndEvents() {
  globalServices.Add(Qor::ServiceName::GlobalRegistry, static_cast<Qor::Gamebase::LocalRegistry*>(this));
  globalServices.Add(Qor::ServiceName::GlobalQueue, Qor::GetEventQueue());
  Qor::Graphic::ImageFormatManager& images = Qor::Graphic::GetImageFormatManager();
  Qor::Graphic::RegisterStandardCodecs(images);
  globalServices.Add(Qor::ServiceName::ImageLoader, &images);
  frameServices.Add(Qor::ServiceName::Logger, &debugService);
  frameServices.Add(Qor::ServiceName::WindowFrame, &renderFrame);
  shutDownId = Qor::GetEventQueue()->RegisterEvent("App.ShutDown");
  Qor::GetEnvironment()->AddListener(EnvironmentHandler());
  AttachStatesToGUI(GUIRoot());
  Qor::GetEventQueue()->AddListener(this);
}

// Takes down what RegisterServicesAndEvents set up. The listeners go before the services, and the
// logger and window frame services outlast the window's chain. The renderer pointer is null once
// UnloadPlugins has run, so the background's tiles are then only forgotten.
CKFrameApp::~CKFrameApp() {
  if (IGUIRoot* gui = GUIRoot()) gui->ReleaseBackground(renderer);
  DetachStatesFromGUI();
  Qor::GetEnvironment()->RemoveListener(EnvironmentHandler());
  Qor::GetEventQueue()->RemoveListener(this);
  Qor::GetEventQueue()->UnregisterEvent(shutDownId);
  globalServices.Release();
  if (window) window->WithdrawChain();
  frameServices.Release();
  if (application == this) application = nullptr;
}

// A nonzero result ends the program before the loop, whether the start failed with 1 or Quit was
// called with a nonzero code during it. UnloadPlugins serves a loop that ended with the message
// queue; after a quit sequence it finds the slots already empty.
int CKFrameApp::Run() {
  int result = InitInstance();
  if (result != 0) return result;
  MainLoop();
  UnloadPlugins();
  return ExitCode();
}

// The order matters: creating the window also loads the assets, the command line must be parsed
// before ApplyLogSwitches uses it, and the settings are read before InitGame so that it starts
// with the stored choices.
int CKFrameApp::InitInstance() {
  CreateAppWindow(startup.width, startup.height, startup.caption, startup.iconId);
  ParseCommandLine(windows.CommandLine());
  ReadSettingsFile();
  commandLine.ApplyLogSwitches(debugService);
  if (!CheckAssetProject()) return AbandonStart();
  windows.ShowSplash(MainWindowHandle());
  Print("KFrameApp Korvo 1.0 InitInstance done");
  Qor::EventProducer<tKFrameEvent>::AddListener(this);
  if (InitGame()) {
    // The time spent on loading must not count as backlog for the first frame.
    ResetTimes();
    return ExitCode();
  }
  return AbandonStart();
}

bool CKFrameApp::CheckAssetProject() {
  if (!AssetProjectMissing()) return true;
  const std::string text = "The game's data file " + AssetProjectPath() +
                           " is missing or damaged, so the game cannot start. Please install the game again.";
  ShowErrorBox(text.c_str(), "Initialisation Error!");
  return false;
}

// Passing null to each loader empties its slot, though sound and music are left with their null
// objects. The assets are released first, while the renderer is still loaded.
int CKFrameApp::AbandonStart() {
  ReleaseAssets();
  LoadRenderer(nullptr);
  LoadInput(nullptr);
  LoadSound(nullptr);
  LoadMusic(nullptr);
  windows.DetachApplication();
  return 1;
}

void CKFrameApp::ReadSettingsFile() {
  const std::string path = SettingsPath();
  Qor::IO::FileStream file(path.c_str(), Qor::OS::OpenRead);
  // A missing file reads as one without settings, so the defaults reach the value registry too.
  LoadSettings(file.IsOpen() ? &file : nullptr);
  // Told once the settings are in place: sending a log line lets the window take messages
  // that set values, and those must not be reset by the reading.
  if (!file.IsOpen()) Qor::DebugLogF("KFrameApp: no settings file %s yet, the defaults are used", path.c_str());
}

std::vector<DisplayMode> CKFrameApp::RendererModes() const {
  // More entries than any display has would be a broken plug-in: no list then.
  constexpr int MostModes = 4096;
  const int count = renderer ? renderer->ModeCount() : 0;
  if (count <= 0 || count > MostModes) return {};
  std::vector<DisplayMode> modes(static_cast<std::size_t>(count));
  if (!renderer->GetModes(modes.data(), count * static_cast<int>(sizeof(DisplayMode)))) return {};
  return modes;
}

// Needs a loaded renderer. It may settle on another size than the one asked for, so the render
// frame takes the size read back from it.
bool CKFrameApp::CreateRenderer() {
  const int bits = BitsOf(renderFrame.format);
  // The window takes the size itself: the renderer has no mode yet, and one whose Create
  // failed may still take itself for full screen.
  if (void* handle = MainWindowHandle()) windows.CentreWindow(handle, renderFrame.width, renderFrame.height);
  renderer->SetVSync(verticalSync);
  if (!renderer->Create(renderFrame.width, renderFrame.height, bits, window ? window->GetHandle() : nullptr,
                        renderFrame.fullscreen, Qor::GetEnvironment()))
    return false;
  renderFrame.width = renderer->Width();
  renderFrame.height = renderer->Height();
  return true;
}

// The size stored here is provisional, since InitInstance reads the settings afterwards and those
// replace it. If the window class cannot be registered, no assets are loaded either.
bool CKFrameApp::CreateAppWindow(int width, int height, const std::string& caption, int iconId) {
  if (!windows.RegisterWindowClass(windowClassName, iconId)) return false;
  renderFrame.width = width;
  renderFrame.height = height;
  renderFrame.window = windows.CreateMainWindow({windowClassName, caption, width, height, startup.fixedSize != 0}, *this);
  LoadAndPrepareAssets();
  return renderFrame.window != nullptr;
}

void CKFrameApp::ShowErrorBox(const char* text, const char* caption) {
  Qor::DebugLogError("%s", text);
  windows.ShowMessageBox(MainWindowHandle(), text, caption);
}

void CKFrameApp::InvalidateWindow() {
  if (window) window->Invalidate();
}

// Swaps the renderer. The GUI's resources and the service entry go before Release, and the library
// is unloaded last, because the object comes from it. The result tells only whether a file was
// named, not whether the load worked, so LoadPlugins looks at renderer instead. Create is a
// separate step that is not done here.
bool CKFrameApp::LoadRenderer(const char* file) {
  Qor::IEnvironment* env = Qor::GetEnvironment();
  if (renderer) {
    ReleaseGUIRendererResources();
    env->RemoveService(Qor::ServiceName::Renderer);
    renderer->Release();
  }
  // Whatever the old renderer made goes with its library.
  renderer = nullptr;
  consoleFont = nullptr;
  UnloadModule(rendererModule);
  if (!file) {
    SendEvent(FrameEventOf(FrameEvent::FrameRendererLoaded));
    return false;
  }
  rendererModule.handle = binder.Load(file);
  if (rendererModule.handle) renderer = static_cast<KRenderer*>(binder.GetInterface(rendererModule.handle));
  if (renderer)
    env->SetService(Qor::ServiceName::Renderer, renderer);
  else
    UnloadModule(rendererModule);
  SendEvent(FrameEventOf(FrameEvent::FrameRendererLoaded));
  if (renderer) renderFrame.SendResized(renderer->Width(), renderer->Height());
  return true;
}

bool CKFrameApp::LoadPlugins() {
  // Without a display mode the window gets the start-up size, windowed, in 16 bits.
  if (renderFrame.width == 0) SetFrameMode(StartupMode());
  // A mode taken from the window's size has no pixel format yet: 16 bits, as above.
  if (renderFrame.format == 0) renderFrame.format = static_cast<int>(Qor::Graphic::ImageFormat::R5G6B5);
  Framework::LoadPlugins();
  // Read after the base call has applied the f and w switches, and before the loop, in which an
  // attempt may overwrite the render frame. Each renderer is thus tried with the mode first asked
  // for.
  const DisplayMode asked = FrameMode();
  std::string current = settings.rendererPlugin.empty() ? "Brindor.dll" : settings.rendererPlugin;
  std::vector<std::string> fallback;
  // The chosen library is tried first, then the others in this order: a setting of Vellor.dll
  // gives Vellor, Brindor, Quartle, while a name outside the list allows four attempts.
  for (const char* name : {"Brindor.dll", "Vellor.dll", "Quartle.dll"})
    if (current != name) fallback.emplace_back(name);
  const char* errorText = "An error occurred. Please rerun the setup.";
  const char* errorCaption = "Initialisation Error!";
  for (;;) {
    // Stored on each attempt, so that after a success the settings name the renderer that worked.
    settings.rendererPlugin = current;
    LoadRenderer(current.c_str());
    if (renderer) {
      // Another renderer cannot make up for missing input or sound, so the fallbacks are not
      // tried.
      if (!input || !sound) {
        ShowErrorBox(errorText, errorCaption);
        return false;
      }
      if (CreateRendererInUsableMode(asked)) return true;
      Qor::DebugLogF("RenderClass Initialize failed");
      if (fallback.empty()) {
        Qor::DebugLogF("-no fallback left");
        return false;
      }
    } else if (fallback.empty()) {
      Qor::DebugLogF("-no fallback left");
      ShowErrorBox(errorText, errorCaption);
      return false;
    }
    current = fallback.front();
    fallback.erase(fallback.begin());
  }
}

void CKFrameApp::UnloadPlugins() {
  if (renderer) {
    ReleaseGUIRendererResources();
    renderer->Release();
    Qor::GetEnvironment()->RemoveService(Qor::ServiceName::Renderer);
    renderer = nullptr;
    consoleFont = nullptr;
  }
  UnloadModule(rendererModule);
  Framework::UnloadPlugins();
}

// While the console is open the input plug-in is shut down but stays loaded, and typed characters
// arrive through OnChar. Closing the console starts the plug-in again with Init.
void CKFrameApp::ToggleConsole() {
  const bool open = !IsConsoleOpen();
  SetConsoleOpen(open);
  if (!open) {
    if (input) input->Init(Qor::GetEnvironment());
    return;
  }
  if (input) input->Exit();
  if (!renderer) InvalidateWindow();
}

// The renderer may refuse the change, so the flag and the result come from IsFullscreen and not
// from the mode asked for. After a return to windowed display the window still has to be sized,
// which SetWindowMode does.
bool CKFrameApp::ToggleFullscreen() {
  if (!renderer) return false;
  SendEvent(FrameEventOf(FrameEvent::FrameBeforeFullscreen));
  ::DisplayMode mode;
  mode.width = renderer->Width();
  mode.height = renderer->Height();
  mode.format = renderer->Format();
  mode.fullscreen = !renderer->IsFullscreen();
  if (renderer->SetMode(&mode) && !renderer->IsFullscreen()) {
    SetWindowMode(mode.width, mode.height, Qor::Graphic::BitsPerPixelOf(mode.format));
    SendEvent(FrameEventOf(FrameEvent::FrameAfterFullscreen));
  }
  renderFrame.fullscreen = renderer->IsFullscreen();
  return renderFrame.fullscreen;
}

// In full screen the renderer changes the mode; otherwise the window is resized and depthBits has
// no effect.
void CKFrameApp::SetWindowMode(int width, int height, int depthBits) {
  if (renderer && renderer->IsFullscreen()) {
    ::DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.format = Qor::Graphic::FormatFromDepth(depthBits);
    mode.fullscreen = true;
    renderer->SetMode(&mode);
  } else if (void* handle = MainWindowHandle()) {
    windows.CentreWindow(handle, width, height);
  }
  renderFrame.width = width;
  renderFrame.height = height;
}

std::intptr_t CKFrameApp::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  return windows.HandleMessage(*this, message, wParam, lParam);
}

void CKFrameApp::OnWindowDestroyed() {
  ExitGame();
  Qor::EventProducer<tKFrameEvent>::RemoveListener(this);
  windows.PostQuit();
}

void CKFrameApp::OnWindowSized() {
  // A renderer without a device has no size yet: the window was sized for the mode that
  // it is about to be made in, and that mode stays.
  if (!renderer || renderer->Width() == 0) return;
  renderer->OnWindowChanged();
  // The console builds its font again for the new size; the old one goes back to the renderer.
  if (consoleFont) renderer->DestroyFont(consoleFont);
  consoleFont = nullptr;
  renderFrame.width = renderer->Width();
  renderFrame.height = renderer->Height();
  renderFrame.SendResized(renderFrame.width, renderFrame.height);
  SendEvent(FrameEventOf(FrameEvent::FrameWindowResized));
}

// Window activation reaches the states directly, not through OnActivate and OnDeactivate.
void CKFrameApp::OnWindowActivated(bool active) {
  SetActive(active);
  if (active)
    stateManager.ActivateAll();
  else
    stateManager.DeactivateAll();
}

// Without a renderer RenderScene draws nothing, so the console appears only when the window is
// painted.
void CKFrameApp::OnPaint() {
  void* handle = MainWindowHandle();
  if (renderer) {
    RenderScene();
  } else if (IsConsoleOpen()) {
    DrawConsole();
  } else {
    windows.PaintBlank(handle, std::rand() % 2 == 0);
    return;
  }
  windows.Validate(handle);
}

void CKFrameApp::OnSetCursor() { windows.ShowArrowCursor(cursorShown && !cursorAsSprite); }

void CKFrameApp::ShowSpriteCursor(const SectionData& section, int hotSpotX, int hotSpotY) {
  cursorSection = section;
  cursorHotSpotX = hotSpotX;
  cursorHotSpotY = hotSpotY;
  cursorShown = true;
  cursorAsSprite = true;
}

void CKFrameApp::ShowSystemCursor() {
  cursorShown = true;
  cursorAsSprite = false;
}

void CKFrameApp::DrawCursor(int x, int y) {
  if (!cursorShown || !cursorAsSprite || !renderer) return;
  renderer->SetBlendPreset(BlendPresetFor(cursorSection.texture));
  // The hot spot is the point of the picture that lies on the mouse: at 100, 50 with a hot spot of
  // 4, 2 the picture starts at 96, 48.
  renderer->RenderTextureSectionColour2d(x - cursorHotSpotX, y - cursorHotSpotY, &cursorSection, cursorColour,
                                         cursorSection.width, cursorSection.height, -1, 0.0f);
}

void CKFrameApp::DrawCursorAtMouse() {
  if (!input) return;
  InputPoint mouse;
  input->MousePosition(&mouse);
  DrawCursor(mouse.x, mouse.y);
}

// Accepts text of the form [set]name=value and ignores other text. The last byte is taken for the
// terminator and never becomes part of the text; an earlier zero ends it sooner. In the 18 bytes
// of [set]FX.Volume=80 with its zero, the equals sign is at 14, so the name is the 9 characters
// from 5 and the value is 80.
void CKFrameApp::OnCopyData(const char* data, std::size_t size) {
  if (!data || size == 0) return;
  const std::string text(data, std::find(data, data + size - 1, '\0'));
  static const std::string prefix = "[set]";
  if (text.compare(0, prefix.size(), prefix) != 0) return;
  const std::size_t equals = text.find('=', prefix.size());
  if (equals == std::string::npos) return;
  SetValue(text.substr(prefix.size(), equals - prefix.size()), text.substr(equals + 1));
  InvalidateWindow();
}

void CKFrameApp::OnKeyDown(int key) {
  if (key == WindowKeyF11) ToggleConsole();
  if (!renderer) InvalidateWindow();
}

// A line that Type reports is sent as FrameConsoleLine and comes back through ProcessEvent to
// HandleConsoleLine, so other listeners of the frame events hear it too.
void CKFrameApp::OnChar(int character) {
  if (!IsConsoleOpen()) return;
  std::string entered;
  if (Type(character, entered)) SendEvent(FrameEventOf(FrameEvent::FrameConsoleLine, entered));
  if (!renderer) InvalidateWindow();
}

bool CKFrameApp::OnSysChar(int character) {
  if (character != Console::CharEnter || !renderer) return false;
  ToggleFullscreen();
  return true;
}

// The order of the tests decides: a line with an equals sign is an assignment even if it begins
// with SwitchRenderer. The first equals sign divides it, so a=b=c sets a to b=c, and a line that
// starts with one is ignored. A remaining line that contains set anywhere, even inside a word,
// lists the values.
void CKFrameApp::HandleConsoleLine(const std::string& line) {
  if (line == "quit") {
    Quit(0);
    return;
  }
  const std::size_t equals = line.find('=');
  if (equals != std::string::npos) {
    if (equals == 0) return;
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    SetValue(name, value);
    Print("%s set to %s", name.c_str(), value.c_str());
    return;
  }
  static const std::string switchRenderer = "SwitchRenderer ";
  if (line.compare(0, switchRenderer.size(), switchRenderer) == 0) {
    LoadRenderer(line.substr(switchRenderer.size()).c_str());
    return;
  }
  if (line.find("set") != std::string::npos)
    for (const auto& entry : Values()) Print("%s=%s", entry.first.c_str(), entry.second.c_str());
}

// Keeps the render frame in step with the renderer. The tests for width 0 leave the wanted mode
// alone while there is no device. The result is false whatever the event.
bool CKFrameApp::ProcessEvent(const tKFrameEvent& event) {
  switch (event.type) {
    case FrameEvent::FrameRendererLoaded:
      if (renderer && renderer->Width() != 0) {
        renderFrame.width = renderer->Width();
        renderFrame.height = renderer->Height();
        renderFrame.fullscreen = renderer->IsFullscreen();
      }
      InvalidateWindow();
      if (renderer && renderer->Width() != 0) renderFrame.SendResized(renderFrame.width, renderFrame.height);
      break;
    case FrameEvent::FrameWindowResized:
      if (renderer && renderer->Width() != 0) {
        renderFrame.fullscreen = renderer->IsFullscreen();
        renderFrame.width = renderer->Width();
        renderFrame.height = renderer->Height();
        renderFrame.SendModeChanged();
      }
      break;
    case FrameEvent::FrameConsoleLine:
      HandleConsoleLine(event.text);
      break;
    case FrameEvent::FrameMusicLoaded:
      if (music) {
        if (!HasValue("Music.Volume")) SetValueInt("Music.Volume", settings.musicVolume);
        music->SetVolume(settings.musicVolume);
      }
      break;
    default:
      break;
  }
  return false;
}

// The shut-down event carries the exit code in param1; other events go to the state requests. Quit
// only sets a flag, so a frame in progress is finished before MainLoop runs the quit sequence.
void CKFrameApp::OnGlobalEvent(const Qor::tGlobalEvent& event) {
  if (event.id == shutDownId) {
    Quit(static_cast<int>(event.param1));
    return;
  }
  stateRequests.Handle(event);
}

void CKFrameApp::TickActiveState() { stateManager.Tick(); }

void CKFrameApp::UpdateInput(float elapsed) {
  if (input) input->Update(elapsed);
}

void CKFrameApp::TakeScreenshotIfAsked() {
  if (!renderer || !input || !input->KeyPressed(KeyF3)) return;
  // The renderer writes a name without a folder into the program's folder.
  screenshotCounter = NextFreeScreenshotNumber(Qor::ProgramFolder(), screenshotCounter);
  renderer->SaveScreenshot(ScreenshotName(screenshotCounter).c_str());
}

// Later drawing covers earlier, so the cursor lies over the scene and the console over both. When
// BeginScene fails the whole frame is given up, without EndScene or Present.
void CKFrameApp::RenderScene() {
  if (!renderer || !renderer->BeginScene()) return;
  Render(renderer);
  DrawCursorAtMouse();
  if (IsConsoleOpen()) DrawConsole();
  renderer->EndScene();
  PresentFrame();
  if (!firstFrameDrawn) AnnounceFirstFrame();
}

void CKFrameApp::AnnounceFirstFrame() {
  firstFrameDrawn = true;
  debugService.Log(StartupChannel, "first frame drawn");
}

void CKFrameApp::PresentFrame() { renderer->Present(nullptr, nullptr); }

void CKFrameApp::DrawConsole() {
  if (renderer)
    DrawConsoleWithRenderer();
  else
    windows.DrawConsole(MainWindowHandle(), *this);
}

// The first call only makes the font, and the text follows at the next drawing. LoadRenderer,
// UnloadPlugins and OnWindowSized clear consoleFont, after which the font is made anew here.
void CKFrameApp::DrawConsoleWithRenderer() {
  if (!consoleFont) {
    consoleFont = renderer->CreateDefaultFont();
    return;
  }
  renderer->SetBlendPreset(BlendPreset::AlphaTested);
  for (const ConsoleRow& row : Rows(renderFrame.height))
    renderer->RenderText(consoleFont, Console::Left, row.top, row.text.c_str(), ConsoleTextColour, 0.0f);
}

void CKFrameApp::PopAllStates() {
  while (!stateManager.States().empty()) {
    const std::size_t before = stateManager.States().size();
    stateManager.PopAnyState(StateParams());
    // A pop that leaves the count unchanged ends the loop, which might otherwise run for ever.
    if (stateManager.States().size() == before) break;
  }
}

void CKFrameApp::SaveSettingsFile() {
  StoreDisplayMode();
  settings.SaveFile(SettingsPath());
}

void CKFrameApp::LoadAndPrepareAssets() {
  assetBuilder.LoadAssets(&database, Asset::AssetBuilder::Folders{Qor::ProgramFolder(), valueStorage.DataFolder()});
  PrepareLoadedAssets();
}

void CKFrameApp::ReleaseAssets() { assetBuilder.ReleaseAssets(); }

void CKFrameApp::AdvanceTileAnimations(float elapsed) {
  FrameAssets::UpdateTileAnimations(assetBuilder.Animations(), elapsed);
}

// States are popped and listeners told while the plug-ins are still loaded. The settings are saved
// before the teardown, and the GUI tree is deleted and the renderer's assets unloaded before
// UnloadPlugins takes the renderer away. The window goes last, because the steps before it may
// still use its handle.
void CKFrameApp::RunQuitSequence() {
  PopAllStates();
  SendEvent(FrameEventOf(FrameEvent::FrameShutDown));
  SaveSettingsFile();
  if (IGUIRoot* gui = GUIRoot()) gui->DeleteTopLevel();
  if (renderer) renderer->UnloadAssets();
  UnloadPlugins();
  ReleaseAssets();
  if (void* handle = MainWindowHandle()) windows.DestroyWindow(handle);
}

}  // namespace Korvo
