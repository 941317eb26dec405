#pragma once
// Checks shared by the end-to-end tests that start the real program.

#include <gtest/gtest.h>

#include "tests/e2e/GameRun.h"

// Closes the main window as the user would and expects the program to end with code 0.
inline void CloseCleanly(GameRun& run, HWND window) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 1234;
  ASSERT_TRUE(run.WaitForExit(LoadedMachineMilliseconds, &code));
  EXPECT_EQ(code, 0u);
}

// Starts the program with its start-up log and waits for its main window and its first
// drawn frame: no start-up error can come after that.
inline HWND StartToFirstFrame(GameRun& run) {
  if (!run.Start("/log:Startup")) {
    ADD_FAILURE() << run.LastStartError();
    return nullptr;
  }
  HWND window = run.MainWindow();
  EXPECT_NE(window, nullptr) << "no main window";
  EXPECT_TRUE(run.WaitForLog("first frame drawn")) << "no frame drawn; the log:\n" << run.LogText();
  return window;
}
