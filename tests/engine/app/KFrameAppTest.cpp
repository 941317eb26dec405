// The application object without a window system: its services, console lines, global
// events, quit sequence, and its handlers of the main window's messages.
#include "engine/app/KFrameApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FakeFramePlatform.h"
#include "tests/support/InertRenderer.h"
#include "tests/support/LogCapture.h"

namespace {

using Qor::Gamebase::tKFrameEvent;

// Moves on by a frame's 0.02 seconds each time it is read.
class SteppingClock : public Korvo::IFrameClock {
 public:
  // The first reading is 10.02. SinceLast reports the same 0.02 step but does not move the clock.
  double now = 10.0;
  double Now() override { return now += 0.02; }
  double SinceLast() override { return 0.02; }
};

// Ends after 1000 passes; the window is closed on the second, when asked.
class CountingPump : public NoMessages {
 public:
  int passes = 0;
  Korvo::CKFrameApp* closing = nullptr;
  bool PumpPending() override {
    // The count goes up before both tests, so OnClose runs inside the second call, which still
    // returns true. The 1000th call returns false.
    if (++passes == 2 && closing) closing->OnClose();
    return passes < 1000;
  }
};

// A renderer of a 640 by 480 mode in 32 bits, windowed at first, that draws every scene.
class ModeRenderer : public InertRenderer {
 public:
  std::vector<std::string> calls;
  std::vector<DisplayMode> modesSet;
  bool fullscreen = false;
  // When false, BeginScene still lands in calls but returns false, because Record runs before the
  // flag is looked at.
  bool sceneBegins = true;

  int Width() override { return 640; }
  int Height() override { return 480; }
  Qor::Graphic::ImageFormat Format() override { return Qor::Graphic::ImageFormat::X8R8G8B8; }
  bool IsFullscreen() override { return fullscreen; }
  bool SetMode(const DisplayMode* mode) override {
    // The mode is copied, so a test can inspect it after the caller's object is gone.
    modesSet.push_back(*mode);
    fullscreen = mode->fullscreen;
    return true;
  }
  bool OnWindowChanged() override { return Record("OnWindowChanged"); }
  bool BeginScene() override { return Record("BeginScene") && sceneBegins; }
  std::int32_t Present(const Qor::Rect*, const Qor::Rect*) override { return Record("Present") ? 0 : 1; }

 private:
  // Returns true every time, so an override can record its name and give its result in one
  // expression. Present turns that into 0.
  bool Record(const char* call) {
    calls.emplace_back(call);
    return true;
  }
};

struct Registrations {
  std::vector<std::string> names, removed;
  // Names are kept in the order the events arrive, which is what lets a test check the order of
  // registration and removal. Events of other kinds are ignored.
  void OnEvent(int kind, const char* name, const char*, Qor::IService*) {
    if (kind == Qor::ServiceRegistered) names.push_back(name);
    if (kind == Qor::ServiceRemoved) removed.push_back(name);
  }
};

class FrameEventLog : public Qor::EventListener<tKFrameEvent> {
 public:
  std::vector<int> types;
  // Keeps the type alone; an event's text and codes cannot be checked through this log.
  bool ProcessEvent(const tKFrameEvent& e) override {
    types.push_back(e.type);
    return false;
  }
};

class TestApp : public Korvo::CKFrameApp {
 public:
  using CKFrameApp::CKFrameApp;
  int gamesEnded = 0;
  void GetStartupParameters(Qor::Gamebase::StartupParameters*) override {}
  void ExitGame() override { ++gamesEnded; }
};

// A game state that records its activations as "Name.Activate" and "Name.Deactivate".
class ActivationState : public Korvo::CKFrameApp::StateManager::State {
 public:
  explicit ActivationState(std::vector<std::string>& calls, const char* name) : calls_(calls) { SetClassName(name); }
  // The copy holds the same reference as the original, so both write to the one vector of the
  // test.
  Korvo::ICloneAble* Clone() override { return new ActivationState(*this); }
  void Render(KRenderer*) override {}
  void OnActivate() override { calls_.push_back(GetClassName() + ".Activate"); }
  void OnDeactivate() override { calls_.push_back(GetClassName() + ".Deactivate"); }

 private:
  std::vector<std::string>& calls_;
};

// The Windows virtual-key code, for OnKeyDown; typed characters go through OnChar with character
// codes instead.
constexpr int WindowKeyF11 = 122;

using FrameProducer = Qor::EventProducer<tKFrameEvent>;

// The clock, pump, binder, windows and renderer are declared before the application that uses
// them, so they are destroyed after it. They also outlast each application a test makes, and what
// they recorded carries over unless the test clears it.
struct KFrameAppTest : ::testing::Test {
  SteppingClock clock;
  CountingPump pump;
  RendererPlugins binder;
  RecordingWindows windows;
  ModeRenderer modeRenderer;
  // Points into the window that the application owns. It is good until the next Make or Drop.
  CountingWindow* window = nullptr;
  std::unique_ptr<TestApp> app;
  std::filesystem::path folder;

  void SetUp() override {
    // The test's name is part of the path, for example "vq-app-ConsoleLines", so tests with
    // different names do not share a settings file.
    folder = std::filesystem::temp_directory_path() /
             ("vq-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The application goes before its folder is deleted, so its shutdown still finds the folder in
    // place.
    Drop();
    std::filesystem::remove_all(folder);
  }
  // One application at a time: the next registers the same services.
  void Drop() { DropApp(app); }
  // May be called repeatedly in one test; each call ends the previous application and starts one
  // with a new window and no values from before.
  void Make() {
    Drop();
    auto mainWindow = std::make_unique<CountingWindow>();
    // The raw pointer must be taken here, because mainWindow is null once it has been moved into
    // the application.
    window = mainWindow.get();
    app = std::make_unique<TestApp>(clock, pump, binder, windows, std::move(mainWindow));
    app->GetValueStorage().InitFolders(folder.string(), folder.string(), "user");
  }
  // As after start-up: the application listens to its own frame events.
  void MakeListening() {
    Make();
    // The qualified name picks the AddListener that belongs to the producer of frame events.
    app->FrameProducer::AddListener(app.get());
  }
  void LoadModeRenderer() {
    binder.renderer = &modeRenderer;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(app->LoadRenderer("Brindor.dll"));
    ASSERT_EQ(app->Renderer(), &modeRenderer);
    // Calls made while loading are dropped, so tests compare just what they trigger themselves.
    windows.calls.clear();
  }
  void TypeChars(const std::string& text) {
    // Without the cast, a character above 127 could arrive as a negative number where char is
    // signed.
    for (char c : text) app->OnChar(static_cast<unsigned char>(c));
  }
  bool SettingsWritten() const { return std::filesystem::exists(folder / "user" / "korvo.cfg"); }
};

TEST_F(KFrameAppTest, ServicesAreRegisteredInStartUpOrderAndRemovedInShutDownOrder) {
  Registrations seen;
  auto listener = Qor::MakeDelegate(&seen, &Registrations::OnEvent);
  // The listener has to be in place before Make, since the services register while the application
  // is being built.
  Qor::GetEnvironment()->AddListener(listener);
  Make();
  EXPECT_EQ(seen.names, (std::vector<std::string>{"SubclassManager", "Window", "ValueStorage", "Application",
                                                  "GlobalRegistry", "GlobalQueue", "ImageLoader", "Logger",
                                                  "WindowFrame"}));
  app.reset();
  // The delegate points at the local seen, so it is removed before the test returns.
  Qor::GetEnvironment()->RemoveListener(listener);
  // Removal is not the reverse of registration: Window is registered second yet goes last, and
  // GlobalRegistry, registered fifth, goes first.
  EXPECT_EQ(seen.removed, (std::vector<std::string>{"GlobalRegistry", "GlobalQueue", "ImageLoader", "SubclassManager",
                                                    "Logger", "WindowFrame", "ValueStorage", "Application", "Window"}));
  for (const std::string& name : seen.names) EXPECT_EQ(Qor::GetEnvironment()->GetService(name.c_str()), nullptr);
}

TEST_F(KFrameAppTest, ConsoleLines) {
  Make();
  // Sorts before Music.Volume, so the listing made by "reset" has it on the line before the last.
  app->SetValue("A.Value", "1");
  struct Case {
    const char* line;
    const char* lastOutput;
    bool quits;
  };
  // The rows run in order on one application and build on each other. "hello" and "quit" expect
  // the last line of the listing again, so neither may add output.
  const Case cases[] = {
      {"Music.Volume=40", "Music.Volume set to 40", false},
      {"=5", "Music.Volume set to 40", false},  // a line beginning with "=" does nothing
      {"reset", "Music.Volume=40", false},       // lists every value, in name order
      {"hello", "Music.Volume=40", false},
      {"quit", "Music.Volume=40", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    app->HandleConsoleLine(c.line);
    ASSERT_FALSE(app->Output().empty());
    EXPECT_EQ(app->Output().back(), c.lastOutput);
    EXPECT_EQ(app->QuitRequested(), c.quits);
  }
  EXPECT_EQ(app->GetValue("Music.Volume"), "40");
  // The assignment has to reach the numeric setting as well as the stored text "40".
  EXPECT_EQ(app->GetSettings().musicVolume, 40);
  EXPECT_EQ(app->Output()[app->Output().size() - 2], "A.Value=1");
}

TEST_F(KFrameAppTest, SwitchRendererLoadsTheNamedLibrary) {
  Make();
  app->HandleConsoleLine("SwitchRenderer Other.dll");
  EXPECT_EQ(binder.tried, (std::vector<std::string>{"Other.dll"}));
  // The binder has been given no renderer to hand out, so the attempt is recorded but leaves the
  // application without one.
  EXPECT_EQ(app->Renderer(), nullptr);
}

TEST_F(KFrameAppTest, ShutDownEventEndsTheLoopWithItsCodeAndWritesTheSettings) {
  Make();
  FrameEventLog frameEvents;
  app->FrameProducer::AddListener(&frameEvents);
  app->ResetTimes();
  // The event is only queued here; it takes effect when MainLoop runs, and its first number, 5,
  // becomes the exit code.
  Qor::GetEventQueue()->PostEvent("App.ShutDown", 5, 0, 0, 0);
  app->MainLoop();
  EXPECT_EQ(app->ExitCode(), 5);
  // The pump alone would go on for 1000 passes, so a small count proves that the event ended the
  // loop.
  EXPECT_LT(pump.passes, 5);
  EXPECT_EQ(frameEvents.types.back(), Qor::Gamebase::FrameShutDown);
  Korvo::Settings written;
  EXPECT_TRUE(written.LoadFile((folder / "user" / "korvo.cfg").string()));
  // The log is a local, while the application lives on until TearDown, so it must be unhooked
  // first.
  app->FrameProducer::RemoveListener(&frameEvents);
}

// As the end-to-end test types it: F11, then lines ended by Enter.
TEST_F(KFrameAppTest, F11AndTypedLinesDriveTheConsole) {
  MakeListening();
  TypeChars("x=1\r");  // the console is closed: typing goes nowhere
  EXPECT_FALSE(app->HasValue("x"));
  app->OnKeyDown('A');
  EXPECT_FALSE(app->IsConsoleOpen());
  app->OnKeyDown(WindowKeyF11);
  ASSERT_TRUE(app->IsConsoleOpen());
  TypeChars("Music.Volume=40\r");
  EXPECT_EQ(app->GetValue("Music.Volume"), "40");
  EXPECT_EQ(app->Output().back(), "Music.Volume set to 40");
  // Characters gather in the input line until Enter, so these three and the "t" typed later make
  // up one "quit" command.
  TypeChars("qui");
  EXPECT_EQ(app->InputLine(), "qui");
  EXPECT_FALSE(app->QuitRequested());
  TypeChars("t\r");
  EXPECT_TRUE(app->QuitRequested());
  EXPECT_EQ(app->ExitCode(), 0);
  app->OnKeyDown(WindowKeyF11);
  EXPECT_FALSE(app->IsConsoleOpen());
  // Without a renderer the window is redrawn after every key and every typed character.
  EXPECT_EQ(window->invalidated, 3 + 16 + 3 + 2 + 1);
}

TEST_F(KFrameAppTest, CopyDataSetsValuesFromSetMessagesOnly) {
  struct Case {
    const char* what;
    std::string data;
    std::size_t size;  // as sent; the text ends at size - 1 or at a zero byte
    const char* name;
    const char* value;  // null: no value set
  };
  const std::string set = "[set]FX.Volume=30";
  // A size of length + 1 counts the closing zero byte: the first row has 17 characters and sends
  // 18. "[set]A=12" sent as 9 loses its last character and sets "1". The literal with the zero
  // byte is split in two because "\02" would be read as a single octal escape.
  const Case cases[] = {
      {"a pair", set, set.size() + 1, "FX.Volume", "30"},
      {"the empty name", "[set]=5", 8, "", "5"},
      {"no '='", "[set]abc", 9, "abc", nullptr},
      {"no prefix", "FX.Volume=30", 13, "FX.Volume", nullptr},
      {"unterminated: the last byte is not read", "[set]A=12", 9, "A", "1"},
      {"a zero byte ends the text", std::string("[set]A=1\0" "2", 10), 11, "A", "1"},
      {"no bytes", set, 0, "FX.Volume", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new application for each row, so that neither a value nor a redraw count is left from the
    // row before.
    Make();
    app->OnCopyData(c.data.data(), c.size);
    if (c.value)
      EXPECT_EQ(app->GetValue(c.name), c.value);
    else
      EXPECT_FALSE(app->HasValue(c.name));
    EXPECT_EQ(window->invalidated, c.value ? 1 : 0);
  }
  Make();
  // A null pointer is ignored even when the size claims there are bytes.
  app->OnCopyData(nullptr, 5);
  EXPECT_EQ(window->invalidated, 0);
}

// Closing runs the whole quit sequence, settings file included; the end of the message
// queue ends the loop with nothing more.
TEST_F(KFrameAppTest, CloseQuitsWithTheSettingsAndTheQueueEndWithout) {
  for (bool close : {true, false}) {
    SCOPED_TRACE(close ? "closed" : "queue ended");
    // Both rounds use the same folder, so a file left by the first would make the second seem to
    // have written its settings.
    std::filesystem::remove(folder / "user" / "korvo.cfg");
    Make();
    app->ResetTimes();
    // The pump is shared by both applications and its count would otherwise carry on from the
    // first round.
    pump.passes = 0;
    pump.closing = close ? app.get() : nullptr;
    app->MainLoop();
    // After the close on pass 2 the loop does not ask the pump again; without it, the loop runs
    // until the pump returns false.
    EXPECT_EQ(pump.passes, close ? 2 : 1000);
    EXPECT_EQ(app->QuitRequested(), close);
    EXPECT_EQ(app->ExitCode(), 0);
    EXPECT_EQ(SettingsWritten(), close);
  }
}

TEST_F(KFrameAppTest, DestroyedWindowEndsTheGameAndTheMessageQueue) {
  MakeListening();
  app->OnWindowDestroyed();
  EXPECT_EQ(app->gamesEnded, 1);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"PostQuit"}));
  // Frame events no longer reach the application.
  tKFrameEvent line;
  line.type = Qor::Gamebase::FrameConsoleLine;
  line.text = "x=1";
  // MakeListening had connected the application, so x would be set here if OnWindowDestroyed had
  // not disconnected it.
  app->SendEvent(line);
  EXPECT_FALSE(app->HasValue("x"));
}

// The window's activation and the framework's OnActivate and OnDeactivate reach every
// game state, top first; only the window's sets the active flag.
TEST_F(KFrameAppTest, ActivationReachesEveryStateTopFirst) {
  Make();
  std::vector<std::string> calls;
  app->States().PushState(new ActivationState(calls, "Bottom"));
  app->States().PushState(new ActivationState(calls, "Top"));
  struct Case {
    const char* what;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*call)(TestApp&);
    std::string stateCall;
    bool active;
  };
  // The order of the rows matters: the second sets the active flag, and the last two then show
  // that it stays true, even through OnDeactivate.
  const Case cases[] = {
      {"window deactivated", [](TestApp& a) { a.OnWindowActivated(false); }, "Deactivate", false},
      {"window activated", [](TestApp& a) { a.OnWindowActivated(true); }, "Activate", true},
      {"OnDeactivate", [](TestApp& a) { a.OnDeactivate(); }, "Deactivate", true},
      {"OnActivate", [](TestApp& a) { a.OnActivate(); }, "Activate", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Also drops whatever the states recorded while they were being pushed.
    calls.clear();
    c.call(*app);
    EXPECT_EQ(calls, (std::vector<std::string>{"Top." + c.stateCall, "Bottom." + c.stateCall}));
    EXPECT_EQ(app->IsActive(), c.active);
  }
}

TEST_F(KFrameAppTest, PaintDrawsWithTheRendererElseTheConsoleElseBlank) {
  struct Case {
    const char* what;
    bool renderer;
    bool consoleOpen;
    std::vector<std::string> windowCalls;
  };
  const Case cases[] = {
      {"nothing to show", false, false, {"PaintBlank"}},
      {"the console, with the system's drawing", false, true, {"DrawConsole", "Validate"}},
      {"a renderer's scene", true, false, {"Validate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make();
    if (c.renderer) LoadModeRenderer();
    // The one renderer serves all rows, so its record is emptied before the paint under test.
    modeRenderer.calls.clear();
    app->SetConsoleOpen(c.consoleOpen);
    app->OnPaint();
    EXPECT_EQ(windows.calls, c.windowCalls);
    const std::vector<std::string> scene = {"BeginScene", "Present"};
    EXPECT_EQ(modeRenderer.calls, c.renderer ? scene : std::vector<std::string>());
    // Erasing is reported as handled just when a renderer draws the window; an open console alone
    // does not change that.
    EXPECT_EQ(app->OnEraseBackground(), c.renderer);
    windows.calls.clear();
  }
}

// The log switch "/log:Startup" makes the first presented frame announce itself, once,
// for whoever times the start-up; a scene that could not begin is no frame.
TEST_F(KFrameAppTest, TheFirstPresentedFrameIsAnnouncedOnceOnTheStartupChannel) {
  struct Case {
    const char* what;
    const char* switches;
    bool firstSceneBegins;
    int announced;
  };
  const Case cases[] = {
      {"switched on", "VQSkywarden.exe /log:Startup", true, 1},
      {"switched on with another channel", "VQSkywarden.exe /log:Net,Startup", true, 1},
      {"switched on, the first scene fails", "VQSkywarden.exe /log:Startup", false, 1},
      {"not switched on", "VQSkywarden.exe /log:Net", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make();
    Korvo::CommandLine line;
    line.Parse(c.switches);
    line.ApplyLogSwitches(app->Logger());
    LoadModeRenderer();
    // Capture starts after the renderer is loaded, so the counts cover the three paints below and
    // nothing from the set-up.
    LogCapture log;
    modeRenderer.sceneBegins = c.firstSceneBegins;
    app->OnPaint();
    const int afterFirst = log.Count("first frame drawn");
    modeRenderer.sceneBegins = true;
    app->OnPaint();
    app->OnPaint();
    // Where log output cannot be captured, the paints still run but the counts are not checked.
    if (LogCapture::kAvailable) {
      // In the row whose first scene fails, this count is 0 and the announcement comes with the
      // second paint, giving 1 in the end.
      EXPECT_EQ(afterFirst, c.firstSceneBegins ? c.announced : 0);
      EXPECT_EQ(log.Count("first frame drawn"), c.announced);
    }
  }
}

TEST_F(KFrameAppTest, NoCursorOverTheClientArea) {
  Make();
  app->OnSetCursor();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"NoCursor"}));
}

TEST_F(KFrameAppTest, SizeChangeTakesTheRenderersSize) {
  Make();
  FrameEventLog frameEvents;
  app->FrameProducer::AddListener(&frameEvents);
  app->OnWindowSized();  // without a renderer: nothing
  EXPECT_TRUE(frameEvents.types.empty());
  LoadModeRenderer();
  // Any events sent while the renderer was loading are dropped, leaving those of the resize.
  frameEvents.types.clear();
  app->OnWindowSized();
  EXPECT_EQ(modeRenderer.calls, (std::vector<std::string>{"OnWindowChanged"}));
  // The frame's size comes from the renderer's Width and Height, read after it has been told of
  // the change.
  EXPECT_EQ(app->GetRenderFrame().width, 640);
  EXPECT_EQ(app->GetRenderFrame().height, 480);
  EXPECT_EQ(frameEvents.types, (std::vector<int>{Qor::Gamebase::FrameWindowResized}));
  app->FrameProducer::RemoveListener(&frameEvents);
}

// A renderer that keeps count of the default fonts it made and still holds.
class FontCountingRenderer : public ModeRenderer {
 public:
  ~FontCountingRenderer() override {
    // Frees the fonts that were not handed back through DestroyFont.
    for (KFont* font : fonts) delete font;
  }
  KFont* CreateDefaultFont() override {
    fonts.push_back(new KFont);
    return fonts.back();
  }
  void DestroyFont(KFont* font) override {
    auto it = std::find(fonts.begin(), fonts.end(), font);
    // A font not on the list, such as one already destroyed, is left alone, so nothing is deleted
    // twice.
    if (it == fonts.end()) return;
    delete font;
    fonts.erase(it);
  }
  std::vector<KFont*> fonts;
};

TEST_F(KFrameAppTest, TheConsoleFontOfAnOldWindowSizeGoesBackToTheRenderer) {
  FontCountingRenderer counting;
  Make();
  binder.renderer = &counting;
  ASSERT_TRUE(app->LoadRenderer("Brindor.dll"));
  app->SetConsoleOpen(true);
  app->OnPaint();
  ASSERT_EQ(counting.fonts.size(), 1u);
  for (int resize = 0; resize < 3; ++resize) {
    app->OnWindowSized();
    app->OnPaint();
    // Each round must hand back the old font and make a new one. A font kept by mistake would show
    // as 2 after the first resize.
    EXPECT_EQ(counting.fonts.size(), 1u) << "after resize " << resize + 1;
  }
  // The renderer is a local of this test and the application a member of the fixture, so the
  // application must go first or it would be left pointing at a destroyed renderer.
  Drop();
}

// Alt+Enter switches the renderer between full screen and a window, keeping the
// renderer's own mode: its size and its pixel format, whatever the settings say.
TEST_F(KFrameAppTest, AltEnterTogglesFullScreenInTheRenderersFormat) {
  Make();
  EXPECT_FALSE(app->OnSysChar(Korvo::Console::CharEnter));  // no renderer: not handled
  LoadModeRenderer();
  // Deliberately different from the renderer's X8R8G8B8, so a mode built from this field would
  // fail the format check below.
  app->GetRenderFrame().format = static_cast<int>(Qor::Graphic::ImageFormat::R5G6B5);
  // The address serves as a non-null handle and is cleared again at the end of the test.
  window->SetHandle(window);  // any window, to be centred
  FrameEventLog frameEvents;
  app->FrameProducer::AddListener(&frameEvents);
  EXPECT_FALSE(app->OnSysChar('a'));
  EXPECT_TRUE(modeRenderer.modesSet.empty());

  EXPECT_TRUE(app->OnSysChar(Korvo::Console::CharEnter));
  EXPECT_TRUE(app->GetRenderFrame().fullscreen);
  // Going to full screen does not centre the window; only the way back does.
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_EQ(frameEvents.types, (std::vector<int>{Qor::Gamebase::FrameBeforeFullscreen}));

  // The result is the new state, so false means windowed again.
  EXPECT_FALSE(app->ToggleFullscreen());
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"Centre 640x480"}));
  EXPECT_EQ(frameEvents.types.back(), Qor::Gamebase::FrameAfterFullscreen);
  // An ASSERT, because the checks below index both modes and would read past the end if one were
  // absent.
  ASSERT_EQ(modeRenderer.modesSet.size(), 2u);
  for (const DisplayMode& mode : modeRenderer.modesSet) {
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    EXPECT_EQ(mode.format, Qor::Graphic::ImageFormat::X8R8G8B8);
  }
  EXPECT_TRUE(modeRenderer.modesSet[0].fullscreen);
  EXPECT_FALSE(modeRenderer.modesSet[1].fullscreen);
  app->FrameProducer::RemoveListener(&frameEvents);
  window->SetHandle(nullptr);
}

}  // namespace
