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
