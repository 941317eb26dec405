// The real program with the real renderer plug-in Vellor.dll beside it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/GameRunChecks.h"

namespace {

// Binary mode keeps the bytes as they are, without line-end translation. A file that cannot be
// opened gives an empty vector, so callers check the size before they index.
std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One tap of F3, its press and release taken in one frame.
void PressF3(GameRun& run, HWND window) {
  const LPARAM f3Down = 1 | (0x3D << 16), f3Up = f3Down | (1u << 30) | (1u << 31);
  run.PostTogether([&] {
    PostMessageA(window, WM_KEYDOWN, VK_F3, f3Down);
    PostMessageA(window, WM_KEYUP, VK_F3, f3Up);
  });
}

TEST(EndToEndVellor, TheGameRunsOnVellorAndF3WritesAScreenshotInTheProgramFolder) {
  GameRun run(VellorWithContent());
  HWND window = StartToFirstFrame(run);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(run.WindowTitled("Initialisation Error!", 0), nullptr);

  const std::string shot = run.ProgramFolder() + "\\shot1.tga";
  PressF3(run, window);
  // With an error code file_size does not throw when the file is missing, so the failure message
  // can still be built.
  std::error_code error;
  ASSERT_TRUE(run.PumpUntil([&] { return ScreenshotComplete(window, shot); }, LoadedMachineMilliseconds))
      << "no complete screenshot: " << std::filesystem::file_size(shot, error) << " bytes";
  RECT client{};
  GetClientRect(window, &client);

  const std::vector<std::uint8_t> file = ReadFile(shot);
  // The header of a TGA file has 18 bytes, and the lines below index into it up to byte 16.
  ASSERT_GE(file.size(), 18u);
  // Both sizes are stored low byte first: 800 is 0x20 then 0x03, and 0x20 | (0x03 << 8) is 800
  // again.
  const int width = file[12] | (file[13] << 8), height = file[14] | (file[15] << 8);
  // Type 2 is an uncompressed true-colour image, and byte 16 gives its bits per pixel. The size
  // check below relies on both.
  EXPECT_EQ(file[2], 2);
  EXPECT_EQ(file[16], 24);
  EXPECT_EQ(width, client.right - client.left);
  EXPECT_EQ(height, client.bottom - client.top);
  // The header and three bytes a pixel, with nothing after them: 800 x 600 gives 18 + 1,440,000 =
  // 1,440,018 bytes.
  EXPECT_EQ(file.size(), 18u + 3u * width * height);

  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
  EXPECT_EQ(code, 0u);
  Korvo::Settings settings;
  ASSERT_TRUE(run.ReadSettings(settings));
  EXPECT_EQ(settings.rendererPlugin, "Vellor.dll");
}

// F3 in a later run takes the next number that has no file: the shot of the earlier run is
// kept as it was.
TEST(EndToEndVellor, F3InALaterRunKeepsTheShotOfTheEarlierOne) {
  namespace fs = std::filesystem;
  // One GameRun serves both rounds, so the second start finds the folder with shot1.tga still in
  // it.
  GameRun run(VellorWithContent());
  const std::string first = run.ProgramFolder() + "\\shot1.tga";
  fs::file_time_type firstWritten;
  std::vector<std::uint8_t> firstBytes;
  for (const char* name : {"shot1.tga", "shot2.tga"}) {
    SCOPED_TRACE(name);
    const std::string shot = run.ProgramFolder() + "\\" + name;
    // The log of the round before already holds "first frame drawn". It has to go, or the wait in
    // StartToFirstFrame could end on that old line.
    run.ForgetLog();
    HWND window = StartToFirstFrame(run);
    ASSERT_NE(window, nullptr);
    PressF3(run, window);
    ASSERT_TRUE(run.PumpUntil([&] { return ScreenshotComplete(window, shot); }, LoadedMachineMilliseconds))
        << "no screenshot";
    CloseCleanly(run, window);
    // Holds in the first round only. The time and bytes are taken after the program has ended, so
    // they are those of the finished file.
    if (firstBytes.empty()) {
      firstWritten = fs::last_write_time(first);
      firstBytes = ReadFile(first);
    }
  }
  EXPECT_EQ(fs::last_write_time(first), firstWritten);
  EXPECT_EQ(ReadFile(first), firstBytes);
  // One press in each round makes two files. A third would mean that a press was taken twice.
  EXPECT_FALSE(fs::exists(run.ProgramFolder() + "\\shot3.tga"));
}

}  // namespace
