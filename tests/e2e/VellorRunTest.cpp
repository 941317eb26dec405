// The real program with the real renderer plug-in Vellor.dll beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/e2e/GameRunChecks.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EndToEndVellor, TheGameRunsOnVellorAndF3WritesAScreenshotInTheProgramFolder) {
  GameRun run(WithContent({{"Grapnor.dll", "Grapnor.dll"}, {"Vellor.dll", "Vellor.dll"}}));
  HWND window = StartToFirstFrame(run);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(run.WindowTitled("Initialisation Error!", 0), nullptr);

  const std::string shot = run.ProgramFolder() + "\\shot1.tga";
  const LPARAM f3Down = 1 | (0x3D << 16), f3Up = f3Down | (1u << 30) | (1u << 31);
  PostMessageA(window, WM_KEYDOWN, VK_F3, f3Down);
  PostMessageA(window, WM_KEYUP, VK_F3, f3Up);
  RECT client{};
  GetClientRect(window, &client);
  // A 24-bit TGA of the client area: its 18-byte header and three bytes a pixel.
  const std::uintmax_t complete = 18u + 3u * static_cast<std::uintmax_t>(client.right) * client.bottom;
  std::error_code error;
  ASSERT_TRUE(run.PumpUntil([&] { return std::filesystem::file_size(shot, error) == complete; },
                            LoadedMachineMilliseconds))
      << "no complete screenshot: " << std::filesystem::file_size(shot, error) << " bytes";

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
  ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
  EXPECT_EQ(code, 0u);
  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.rendererPlugin, "Vellor.dll");
}

}  // namespace
