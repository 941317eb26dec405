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

const char* const ProjectFile = "VQ Skywarden.assetproject";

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
    HWND window = StartToFirstFrame(run);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(run.WindowTitled("Initialisation Error!", 0), nullptr);
    ExpectTheStartupWindowKept(run, window);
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
    ASSERT_TRUE(run.Start()) << run.LastStartError();
    HWND box = run.WindowTitled("Initialisation Error!");
    ASSERT_NE(box, nullptr) << "no message box";
    const std::string text = MessageBoxText(box);
    EXPECT_NE(text.find(ProjectFile), std::string::npos) << text;
    EXPECT_TRUE(run.LogContains(ProjectFile));
    PostMessageA(box, WM_CLOSE, 0, 0);
    DWORD code = 0;
    ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
    EXPECT_NE(code, 0u);
  }
}

// A healthy start and close report nothing as wrong.
TEST(DamagedStart, AHealthyStartLogsNoErrorOrWarning) {
  GameRun run(VellorWithContent());
  HWND window = StartToFirstFrame(run);
  ASSERT_NE(window, nullptr);
  CloseCleanly(run, window);
  for (const std::string& line : run.LogLines()) {
    EXPECT_EQ(line.find("[Error]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[Warning]"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
  EXPECT_FALSE(run.LogLines().empty());
}

}  // namespace
