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

// After a start that could not use the display mode of the settings file: the game shows
// its 800 x 600 window, and the settings file holds that mode. The program writes the file
// before its first frame, so it is read once the first frame is drawn: a read while the
// program replaces the file would keep the program from writing it.
inline void ExpectTheStartupWindowKept(GameRun& run, HWND window) {
  Korvo::Settings written;
  ASSERT_TRUE(run.ReadSettings(written));
  EXPECT_EQ(written.displayMode.width, 800) << "the settings file was not rewritten; the log:\n" << run.LogText();
  EXPECT_EQ(written.displayMode.height, 600);
  EXPECT_FALSE(written.displayMode.fullscreen);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right - client.left, 800);
  EXPECT_EQ(client.bottom - client.top, 600);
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
