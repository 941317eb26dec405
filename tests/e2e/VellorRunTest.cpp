// The real program with the real renderer plug-in Vellor.dll beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EndToEndVellor, TheGameRunsOnVellorAndF3WritesAScreenshotInTheProgramFolder) {
  GameRun run(WithContent({{"Grapnor.dll", "Grapnor.dll"}, {"Vellor.dll", "Vellor.dll"}}));
  ASSERT_TRUE(run.Start());
  HWND window = run.MainWindow();
  ASSERT_NE(window, nullptr) << "no main window";
  EXPECT_EQ(run.WindowTitled("Initialisation Error!", 500), nullptr);

  const std::string shot = run.ProgramFolder() + "\\shot1.tga";
  const LPARAM f3Down = 1 | (0x3D << 16), f3Up = f3Down | (1u << 30) | (1u << 31);
  PostMessageA(window, WM_KEYDOWN, VK_F3, f3Down);
  PostMessageA(window, WM_KEYUP, VK_F3, f3Up);
  ASSERT_TRUE(run.PumpUntil([&] { return std::filesystem::exists(shot) && std::filesystem::file_size(shot) > 18; },
                            15000))
      << "no screenshot";
  run.PumpUntil([] { return false; }, 500);  // the file is complete

  RECT client{};
  GetClientRect(window, &client);
  const std::vector<std::uint8_t> file = ReadFile(shot);
  ASSERT_GE(file.size(), 18u);
  const int width = file[12] | (file[13] << 8), height = file[14] | (file[15] << 8);
  EXPECT_EQ(file[2], 2);
  EXPECT_EQ(file[16], 24);
  EXPECT_EQ(width, client.right - client.left);
  EXPECT_EQ(height, client.bottom - client.top);
  EXPECT_EQ(file.size(), 18u + 3u * width * height);

  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(run.WaitForExit(15000, &code));
  EXPECT_EQ(code, 0u);
  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.rendererPlugin, "Vellor.dll");
}

}  // namespace
