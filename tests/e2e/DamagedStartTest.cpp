// The real program with the real renderer started from damaged settings or content: it
// starts in a window it can show, or tells the player which file keeps it from starting.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameRunChecks.h"

namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

const char* const ProjectFile = "VQ Skywarden.assetproject";

Files VellorWithContent() { return WithContent({{"Grapnor.dll", "Grapnor.dll"}, {"Vellor.dll", "Vellor.dll"}}); }

void WriteDisplayMode(const GameRun& run, int width, int height, bool fullscreen) {
  Korvo::Settings settings;
  settings.rendererPlugin = "Vellor.dll";
  settings.displayMode.width = width;
  settings.displayMode.height = height;
  settings.displayMode.format = Qor::Graphic::ImageFormat::X8R8G8B8;
  settings.displayMode.fullscreen = fullscreen;
  fs::create_directories(fs::path(run.SettingsPath()).parent_path());
  ASSERT_TRUE(settings.SaveFile(run.SettingsPath()));
}

std::string LogText(const GameRun& run) {
  std::string text;
  for (const std::string& line : run.LogLines()) text += line + "\n";
  return text;
}

// A full-screen mode the display (1280 x 1024 here) does not list, or a window larger than
// the desktop: the game starts in its 800 x 600 window, and the file holds that mode at once.
TEST(DamagedStart, AnImpossibleDisplayModeStartsTheGameInItsWindow) {
  const struct {
    const char* what;
    int width, height;
    bool fullscreen;
  } cases[] = {
      {"an unlisted full-screen mode", 1600, 1200, true},
      {"a huge window", INT_MAX, INT_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(VellorWithContent());
    WriteDisplayMode(run, c.width, c.height, c.fullscreen);
    ASSERT_TRUE(run.Start(FirstFrameSwitch));
    HWND window = run.MainWindow();
    ASSERT_NE(window, nullptr) << "no main window";
    EXPECT_EQ(run.WindowTitled("Initialisation Error!", 2000), nullptr);
    // The file is read once the start is over: a read while the program replaces it would
    // keep it from being replaced.
    ASSERT_TRUE(WaitForFirstFrame(run)) << "no frame drawn; the log:\n" << LogText(run);
    Korvo::Settings written;
    ASSERT_TRUE(run.ReadSettings(written));
    EXPECT_EQ(written.displayMode.width, 800) << "the settings file was not rewritten; the log:\n" << LogText(run);
    EXPECT_EQ(written.displayMode.height, 600);
    EXPECT_FALSE(written.displayMode.fullscreen);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    EXPECT_TRUE(run.LogContains("800 x 600 in a window used"));
    CloseCleanly(run, window);
  }
}

// Without a readable asset project nothing can be shown: the player is told which file it
// is, and the program ends with a failure code.
TEST(DamagedStart, AnUnreadableAssetProjectIsNamedAndTheProgramEndsWithAFailureCode) {
  enum Damage { Missing, CutShort, NotXml };
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {{"missing", Missing}, {"cut short", CutShort}, {"not XML", NotXml}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run(VellorWithContent());
    const fs::path project = fs::path(run.ProgramFolder()) / ProjectFile;
    if (c.damage == Missing) fs::remove(project);
    if (c.damage == CutShort) fs::resize_file(project, fs::file_size(project) / 2);
    if (c.damage == NotXml) std::ofstream(project, std::ios::binary) << "\x89PNG\r\n\x1a\n not a project";
    ASSERT_TRUE(run.Start());
    HWND box = run.WindowTitled("Initialisation Error!", 15000);
    ASSERT_NE(box, nullptr) << "no message box";
    const std::string text = MessageBoxText(box);
    EXPECT_NE(text.find(ProjectFile), std::string::npos) << text;
    EXPECT_TRUE(run.LogContains(ProjectFile));
    PostMessageA(box, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(run.WaitForExit(15000, &code));
    EXPECT_NE(code, 0u);
  }
}

// A healthy start and close report nothing as wrong.
TEST(DamagedStart, AHealthyStartLogsNoErrorOrWarning) {
  GameRun run(VellorWithContent());
  ASSERT_TRUE(run.Start());
  HWND window = run.MainWindow();
  ASSERT_NE(window, nullptr) << "no main window";
  run.PumpUntil([] { return false; }, 2000);  // frames pass
  CloseCleanly(run, window);
  for (const std::string& line : run.LogLines()) {
    EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[Warning]"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
  EXPECT_FALSE(run.LogLines().empty());
}

}  // namespace
