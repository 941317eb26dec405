// The real program, started, talked to and closed as a user or another program would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "tests/e2e/GameRunChecks.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// In each pair the first name is the file to take and the second the name it gets in the program
// folder. So TestRenderer.dll stands there as "Brindor.dll", and the tests below find its calls
// recorded under that name.
const Files Standard = WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Brindor.dll"}});

// Starts the program and waits for its main window.
HWND StartAndFindWindow(GameRun& run, const std::string& arguments = "") {
  // EXPECT rather than ASSERT, because ASSERT_TRUE can only be used in a function that returns
  // void. A failed start therefore still returns here, and the caller has to check the window for
  // null before using it.
  EXPECT_TRUE(run.Start(arguments)) << run.LastStartError();
  HWND window = run.MainWindow();
  EXPECT_NE(window, nullptr) << "no main window";
  return window;
}

int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  // The search goes on behind the match just found, so overlapping matches count once: "aa" is
  // found once in "aaa". The text looked for must not be empty, or the search would stay at the
  // same place forever.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

void TypeLine(HWND window, const std::string& text) {
  // A plain char may be signed. Without the cast a character above 0x7F would be sign-extended
  // into a huge WPARAM instead of its code 0x80 to 0xFF.
  for (char c : text) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 0);
  // 13 is the carriage return, the character of the Enter key, which ends the line.
  PostMessageA(window, WM_CHAR, 13, 0);
}

TEST(EndToEnd, CleanStartAndCloseWritesTheSettings) {
  GameRun run(Standard);
  HWND window = StartAndFindWindow(run);
  ASSERT_NE(window, nullptr);
  char caption[64] = {};
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "VQ Skywarden");
  // No settings file exists while the program runs, so the file read after the close was written
  // by this run and holds its defaults.
  EXPECT_FALSE(std::filesystem::exists(run.SettingsPath()));
  // A failed ASSERT inside the helper leaves the helper alone and not the test. The ASSERT on
  // ReadSettings below is what stops the test when there is no file to read.
  CloseCleanly(run, window);

  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.effectVolume, 100);
  EXPECT_EQ(settings.musicVolume, 80);
  EXPECT_EQ(settings.rendererPlugin, "Brindor.dll");
  // The window's client size, at 16 bits.
  EXPECT_EQ(settings.displayMode.width, 800);
  EXPECT_EQ(settings.displayMode.height, 600);
  EXPECT_EQ(settings.displayMode.format, Qor::Graphic::ImageFormat::R5G6B5);
  EXPECT_FALSE(settings.displayMode.fullscreen);
  EXPECT_EQ(settings.bindings.size(), 3u);  // the three cannons' defaults
  const std::string calls = run.RendererCalls();
  // Both lines are needed: Create shows that this renderer was the one used, Release that the
  // program gave it back before it ended.
  EXPECT_NE(calls.find("Brindor.dll Create"), std::string::npos) << calls;
  EXPECT_NE(calls.find("Brindor.dll Release"), std::string::npos) << calls;
}

TEST(EndToEnd, RendererFallsBackInOrderAndTheWorkingOneIsKept) {
  // `failing` is the file name handed to the test renderer as the one whose Create shall fail,
  // `kept` the plug-in the settings must name after the run. `createFailedLogged` tells a renderer
  // that is there but fails from one that is missing.
  struct Case {
    const char* what;
    Files files;
    const char* failing;
    const char* kept;
    bool createFailedLogged;
  };
  const Case cases[] = {
      {"a missing default falls back to Vellor",
       WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Vellor.dll"}}), "", "Vellor.dll", false},
      {"a default whose device fails falls back to Vellor",
       WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Brindor.dll"},
                    {"TestRenderer.dll", "Vellor.dll"}}),
       "Brindor.dll", "Vellor.dll", true},
      {"the last of the list",
       WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Quartle.dll"}}), "", "Quartle.dll",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(c.files, {{"VQ_TEST_RENDERER_FAIL_CREATE", c.failing}});
    HWND window = StartAndFindWindow(run);
    ASSERT_NE(window, nullptr);
    CloseCleanly(run, window);
    Korvo::Settings settings;
    ASSERT_TRUE(run.ReadSettings(settings));
    EXPECT_EQ(settings.rendererPlugin, c.kept);
    // A plug-in that is not there is passed over without this line. In the second case Brindor.dll
    // is there and its device fails, so the line must appear although the start succeeds with
    // Vellor.dll.
    EXPECT_EQ(run.LogContains("RenderClass Initialize failed"), c.createFailedLogged);
  }
}

TEST(EndToEnd, ConfiguredRendererIsTriedFirst) {
  GameRun first(Standard);
  // This first run serves to get a complete settings file from the program itself. The second run
  // then differs from the defaults in the renderer name alone.
  CloseCleanly(first, StartAndFindWindow(first));
  Korvo::Settings settings;
  ASSERT_TRUE(first.ReadSettings(settings));
  // A second run with Vellor configured, and both present: Vellor is used.
  GameRun second(WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Brindor.dll"},
                              {"TestRenderer.dll", "Vellor.dll"}}));
  settings.rendererPlugin = "Vellor.dll";
  // The file has to be in the folder before the start, since the program chooses its renderer
  // while starting.
  ASSERT_TRUE(second.WriteSettings(settings));
  CloseCleanly(second, StartAndFindWindow(second));
  const std::string calls = second.RendererCalls();
  EXPECT_NE(calls.find("Vellor.dll Create"), std::string::npos) << calls;
  // Brindor.dll lies in the folder and is what a run without settings picks, so its absence from
  // the calls shows that the configured name went first and not merely that Vellor.dll was used in
  // the end.
  EXPECT_EQ(calls.find("Brindor.dll Create"), std::string::npos) << calls;
}

// Full screen asked for, and a renderer that cannot switch the display: the game starts in
// its 800 x 600 window with that renderer, without an error box, and the settings file
// holds the window at once. A renderer that makes nothing at all gives way to the next,
// which is asked the full-screen mode again.
TEST(EndToEnd, AFullScreenModeTheRendererCannotMakeStartsTheWindow) {
  // The two counts are how often Create was called on each renderer over the whole start.
  // `fullscreenKept` says whether the mode asked for survives, and it also decides which of the
  // checks below apply.
  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;
    int brindorCreates, vellorCreates;
    const char* kept;
    bool fullscreenKept;
  };
  // In the first case Brindor.dll is created for 1024 x 768 full screen, then again for the
  // window: 2 and 0. In the second both of its attempts fail and Vellor.dll makes the full-screen
  // mode at its first: 2 and 1.
  const Case cases[] = {
      {"the renderer cannot switch", {{"VQ_TEST_RENDERER_FAIL_FULLSCREEN", "1"}}, 2, 0, "Brindor.dll", false},
      {"the first renderer makes nothing", {{"VQ_TEST_RENDERER_FAIL_CREATE", "Brindor.dll"}}, 2, 1, "Vellor.dll",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Brindor.dll"},
                                 {"TestRenderer.dll", "Vellor.dll"}}),
                c.environment);
    // The mode asked for differs from the start-up window in size, format and full screen, so a
    // fallback cannot be mistaken for the mode that was configured.
    Korvo::Settings asked;
    asked.rendererPlugin = "Brindor.dll";
    asked.displayMode.width = 1024;
    asked.displayMode.height = 768;
    asked.displayMode.format = Qor::Graphic::ImageFormat::X8R8G8B8;
    asked.displayMode.fullscreen = true;
    ASSERT_TRUE(run.WriteSettings(asked));
    HWND window = StartToFirstFrame(run);
    ASSERT_NE(window, nullptr);
    // Checked before the close, so a file that is written only at the end of the program would
    // fail here. The helper expects 800 x 600, which is why the case that keeps full screen leaves
    // it out.
    if (!c.fullscreenKept) ExpectTheStartupWindowKept(run, window);
    // A wait of 0 is enough: the first frame has been drawn, and no start-up error comes after it.
    EXPECT_EQ(run.WindowTitled("Initialisation Error!", 0), nullptr);
    CloseCleanly(run, window);
    Korvo::Settings settings;
    ASSERT_TRUE(run.ReadSettings(settings));
    EXPECT_EQ(settings.rendererPlugin, c.kept);
    EXPECT_EQ(settings.displayMode.fullscreen, c.fullscreenKept);
    EXPECT_EQ(settings.displayMode.width, c.fullscreenKept ? 1024 : 800);
    const std::string calls = run.RendererCalls();
    // The line break is part of the text, so a longer line that merely begins with the same words
    // is not counted.
    EXPECT_EQ(CountOf(calls, "Brindor.dll Create\n"), c.brindorCreates) << calls.substr(0, 2000);
    EXPECT_EQ(CountOf(calls, "Vellor.dll Create\n"), c.vellorCreates) << calls.substr(0, 2000);
    EXPECT_EQ(run.LogContains("[Warning]KFrameApp: the display mode of korvo.cfg, 1024 x 768 full screen could not "
                              "be made: 800 x 600 in a window used"),
              !c.fullscreenKept);
    // Going back to the window is not logged as a failed renderer. The line belongs to the case
    // where Brindor.dll makes nothing and Vellor.dll has to be created.
    EXPECT_EQ(run.LogContains("RenderClass Initialize failed"), c.vellorCreates > 0);
  }
}

// Without a working input plug-in or any usable renderer (none there, or a damaged one)
// the program says so and ends with a failure code.
TEST(EndToEnd, WithoutAWorkingInputPluginOrRendererTheProgramDoesNotStart) {
  const struct {
    const char* what;
    Files files;
  } cases[] = {
      {"no input plug-in", WithBareProject({{"TestRenderer.dll", "Brindor.dll"}})},
      {"a failing input plug-in",
       WithBareProject({{"FailingInput.dll", "Grapnor.dll"}, {"TestRenderer.dll", "Brindor.dll"}})},
      {"no renderer", WithBareProject({{"Grapnor.dll", "Grapnor.dll"}})},
      {"a damaged renderer",
       WithBareProject({{"Grapnor.dll", "Grapnor.dll"}, {"e2e-bare.assetproject", "Vellor.dll"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(c.files);
    // The process itself must start even in these cases. The failure comes later, inside the
    // program, and shows as a message box.
    ASSERT_TRUE(run.Start()) << run.LastStartError();
    HWND box = run.WindowTitled("Initialisation Error!");
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(MessageBoxText(box), "An error occurred. Please rerun the setup.");
    // The program waits in its message box, so the box has to be closed before the process can
    // end.
    PostMessageA(box, WM_CLOSE, 0, 0);
    // Starts as 0, the value that fails the check below, so a code that was not filled in cannot
    // pass. Tests that expect 0 start from 1234 for the same reason.
    DWORD code = 0;
    ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
    EXPECT_NE(code, 0u);
    // A failed start must leave no settings behind that a later start would read.
    EXPECT_FALSE(std::filesystem::exists(run.SettingsPath()));
  }
}

TEST(EndToEnd, ValuesSetByAnotherProgramReachTheSettings) {
  GameRun run(Standard);
  HWND window = StartAndFindWindow(run);
  ASSERT_NE(window, nullptr);
  const char set[] = "[set]FX.Volume=30";
  // sizeof counts the closing zero as well, so 18 bytes go out for 17 characters. The receiver
  // needs that zero to know where the text ends.
  EXPECT_EQ(SendCopyData(window, set, sizeof set), 1);
  // Malformed messages change nothing and do no harm.
  const char unterminated[] = {'[', 's', 'e', 't', ']', 'M', 'u', 's', 'i', 'c', '.', 'V', 'o', 'l', 'u', 'm', 'e', '=', '5'};
  // These are 19 characters without a closing zero. The messages up to the next valid one vary
  // what can be wrong: no end, no data, a length of 0 with a good pointer, and a name without a
  // value. The answer is 1 for them too, so it does not tell whether a value was taken.
  EXPECT_EQ(SendCopyData(window, unterminated, sizeof unterminated), 1);
  EXPECT_EQ(SendCopyData(window, nullptr, 0), 1);
  EXPECT_EQ(SendCopyData(window, set, 0), 1);
  const char noPair[] = "[set]Music.Volume";
  EXPECT_EQ(SendCopyData(window, noPair, sizeof noPair), 1);
  const char tooLoud[] = "[set]Music.Volume=999";
  EXPECT_EQ(SendCopyData(window, tooLoud, sizeof tooLoud), 1);
  CloseCleanly(run, window);

  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.effectVolume, 30);
  // The default is 80, so 100 shows that 999 was accepted and limited. Had the message been
  // ignored, 80 would still stand here.
  EXPECT_EQ(settings.musicVolume, 100);  // clamped to its range
}

TEST(EndToEnd, ConsoleSetsValuesAndQuits) {
  GameRun run(Standard);
  HWND window = StartAndFindWindow(run);
  ASSERT_NE(window, nullptr);
  // F11 has to come before the text, which is meant for the console. Posted messages are read in
  // the order they were posted, so no wait is needed between them.
  PostMessageA(window, WM_KEYDOWN, VK_F11, 0);
  TypeLine(window, "Music.Volume=40");
  TypeLine(window, "quit");
  DWORD code = 1234;
  ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
  EXPECT_EQ(code, 0u);
  // Leaving through the console saves the settings just as closing the window does.
  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.musicVolume, 40);
}

// WM_QUIT ends the message loop without a WM_CLOSE before it. That way out must not save, unlike
// the close button and the console's "quit".
TEST(EndToEnd, EndOfTheMessageQueueWritesNothing) {
  GameRun run(Standard);
  HWND window = StartAndFindWindow(run);
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_QUIT, 0, 0);
  ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds));
  EXPECT_FALSE(std::filesystem::exists(run.SettingsPath()));
}

TEST(EndToEnd, F3TakesOneScreenshotPerPress) {
  GameRun run(Standard);
  HWND window = StartAndFindWindow(run);
  ASSERT_NE(window, nullptr);
  // The low word is the repeat count 1, and bits 16 to 23 hold the scan code 0x3D of F3, which
  // gives 0x003D0001. A release also sets bits 30 (key was down) and 31 (key goes up), which gives
  // 0xC03D0001.
  const LPARAM f3Down = 1 | (0x3D << 16), f3Up = f3Down | (1u << 30) | (1u << 31);
  // The next press goes once the screenshot of the last one is taken, in a later frame.
  for (int press = 1; press <= 2; ++press) {
    PostMessageA(window, WM_KEYDOWN, VK_F3, f3Down);
    PostMessageA(window, WM_KEYUP, VK_F3, f3Up);
    const std::string shot = run.ProgramFolder() + "\\shot" + std::to_string(press) + ".tga";
    ASSERT_TRUE(run.PumpUntil([&] { return std::filesystem::exists(shot); }, LoadedMachineMilliseconds))
        << "no " << shot;
  }
  CloseCleanly(run, window);
  // The files show that each press took a screenshot, the count shows that none took more than
  // one. It is read after the close, when the program adds no more calls.
  EXPECT_EQ(CountOf(run.RendererCalls(), "Brindor.dll SaveScreenshot"), 2) << run.RendererCalls().substr(0, 2000);
}

}  // namespace
