// The runner of the real program itself: a start that fails says why, and a program file
// that is not there is not tried again.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/GameRun.h"

namespace {

TEST(GameRun, AFailedStartNamesTheErrorTheCommandLineAndWhatTheFolderHolds) {
  GameRun run({});
  ASSERT_FALSE(run.StartProgram("NotThere.exe", "/log:Startup"));
  const std::string why = run.LastStartError();
  EXPECT_NE(why.find("error 2 ("), std::string::npos) << why;  // ERROR_FILE_NOT_FOUND and its text
  EXPECT_NE(why.find("\"" + run.ProgramFolder() + "\\NotThere.exe\" /log:Startup"), std::string::npos) << why;
  EXPECT_NE(why.find("VQSkywarden.exe ("), std::string::npos) << why;
  EXPECT_EQ(why.find("CreateProcess failed"), why.rfind("CreateProcess failed")) << "tried again:\n" << why;

  ASSERT_TRUE(run.Start()) << run.LastStartError();
  EXPECT_EQ(run.LastStartError(), "");
  HWND box = run.WindowTitled("Initialisation Error!");
  ASSERT_NE(box, nullptr) << "no message box";
  PostMessageA(box, WM_CLOSE, 0, 0);
  EXPECT_TRUE(run.WaitForExit(LoadedMachineMilliseconds));
}

}  // namespace
