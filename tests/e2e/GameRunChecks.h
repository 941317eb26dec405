#pragma once
// Checks shared by the end-to-end tests that start the real program.

#include <gtest/gtest.h>

#include "tests/e2e/GameRun.h"

// Closes the main window as the user would and expects the program to end with code 0.
inline void CloseCleanly(GameRun& run, HWND window) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(run.WaitForExit(15000, &code));
  EXPECT_EQ(code, 0u);
}

// The switch that makes the program announce its first drawn frame in the log.
constexpr const char* FirstFrameSwitch = "/log:Startup";

// Waits until a program started with FirstFrameSwitch has drawn its first frame: its
// start-up is over, with any settings it writes at once, and its input plug-in listens.
inline bool WaitForFirstFrame(GameRun& run) {
  return run.PumpUntil([&] { return run.LogContains("first frame drawn"); }, 15000);
}
