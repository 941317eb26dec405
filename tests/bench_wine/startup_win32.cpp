// Seconds from the start of the process to its first drawn frame: the game (to its first
// menu frame, with Vellor.dll and its content, and no korvo.cfg, as on the first start)
// against a bare Direct3D 9 program (window, device, one cleared frame), and against the
// bare program drawing one quad as the game's renderer draws (what any program that draws
// pays on this platform). Each tells the debug viewer "first frame drawn", the game with
// its log switch "/log:Startup". All start from one program folder, placed once, as an
// installed program starts. After one unmeasured run of each the runs alternate; the
// medians are printed, and their ratio as "startup: game/bare = R".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/e2e/GameRun.h"

namespace {

constexpr int kDefaultRuns = 9;
constexpr int kTimeoutMilliseconds = 30000;
const char* const kFirstFrame = "first frame drawn";
const char* const kBare = "bare_first_frame.exe";

struct Program {
  const char* name;
  const char* file;
  const char* arguments;
  std::vector<double> seconds;
};

double Now() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds from the process start to its first frame; negative when none was seen. A
// program still running then (the game) is closed as a user closes it, and the settings
// it wrote are removed, so that each start is a first start.
double TimeToFirstFrame(GameRun& run, const Program& program) {
  run.ForgetLog();
  const double start = Now();
  if (!run.StartProgram(program.file, program.arguments)) {
    std::printf("startup: the %s did not start: %s\n", program.name, run.LastStartError().c_str());
    return -1;
  }
  double seen = -1;
  run.PumpUntil(
      [&] {
        if (run.LogContains(kFirstFrame)) seen = Now();
        return seen >= 0;
      },
      kTimeoutMilliseconds);
  if (!run.WaitForExit(0)) {
    if (HWND window = run.MainWindow(1000)) PostMessageA(window, WM_CLOSE, 0, 0);
    run.WaitForExit(kTimeoutMilliseconds);
  }
  std::error_code ignored;
  std::filesystem::remove(run.SettingsPath(), ignored);
  return seen < 0 ? -1 : seen - start;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  GameRun run(WithContent({{"Grapnor.dll", "Grapnor.dll"}, {"Vellor.dll", "Vellor.dll"}, {kBare, kBare}}));
  Program game{"game", "VQSkywarden.exe", "/log:Startup", {}};
  Program bare{"bare", kBare, "", {}};
  Program quad{"bare drawing one quad", kBare, "/quad", {}};
  Program* programs[] = {&game, &bare, &quad};
  for (int round = -1; round < runs; ++round) {
    for (Program* program : programs) {
      const double seconds = TimeToFirstFrame(run, *program);
      if (seconds < 0) {
        std::printf("startup: no first frame seen from the %s\n", program->name);
        return 1;
      }
      if (round >= 0) program->seconds.push_back(seconds);
    }
  }
  const double gameMedian = Median(game.seconds), bareMedian = Median(bare.seconds), quadMedian = Median(quad.seconds);
  std::printf("startup to the first frame (medians of %d runs each, alternating): game %.3f s, bare %.3f s, "
              "bare drawing one quad %.3f s\n",
              runs, gameMedian, bareMedian, quadMedian);
  std::printf("startup: game/(bare drawing one quad) = %.2f\n", gameMedian / quadMedian);
  std::printf("startup: game/bare = %.2f\n", gameMedian / bareMedian);
  return 0;
}
