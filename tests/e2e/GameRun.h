#pragma once
// Runs the real program in a program folder of its own, with a per-user folder of its
// own, and listens to its log lines as the debug viewer does.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/app/Settings.h"

// How long a start, a window, a log line or an exit may take on a loaded machine. A wait
// ends as soon as its event comes, so the bound costs time only when something is broken.
constexpr int LoadedMachineMilliseconds = 60000;

class GameRun {
 public:
  // files: plug-in files and content to place beside the program, as (built file or
  // folder, name in the folder); folders are copied with everything in them.
  explicit GameRun(const std::vector<std::pair<std::string, std::string>>& files,
                   const std::map<std::string, std::string>& environment = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Starts the program; a run may start it again once it has ended.
  bool Start(const std::string& arguments = "");
  // Starts another program placed in the program folder (one of the files) instead.
  bool StartProgram(const std::string& file, const std::string& arguments);
  // Why the last start failed: the error code and its text, the command line and what the
  // program folder held then; empty after a start that worked.
  const std::string& LastStartError() const { return lastStartError_; }
  // Calls post while the program's main thread stands still, so that the messages it posts
  // reach the program together and are read in one frame (a tap: key down and up at once).
  void PostTogether(const std::function<void()>& post);
  // Pumps the viewer's messages until done() or the time is up.
  bool PumpUntil(const std::function<bool()>& done, int milliseconds);
  HWND MainWindow(int milliseconds = LoadedMachineMilliseconds);
  // A top-level window of the program with this title.
  HWND WindowTitled(const char* title, int milliseconds = LoadedMachineMilliseconds);
  bool WaitForExit(int milliseconds, DWORD* exitCode = nullptr);
  bool LogContains(const std::string& text) const;
  // Waits for a log line holding the text (the program started with "/log:Startup" tells
  // "first frame drawn" once its first frame is on the screen).
  bool WaitForLog(const std::string& text, int milliseconds = LoadedMachineMilliseconds);
  // The log lines, one a line, for a failure message.
  std::string LogText() const;
  void ForgetLog() { logLines_.clear(); }

  std::string SettingsPath() const;
  bool ReadSettings(Korvo::Settings& settings) const;
  // The settings file the next start reads.
  bool WriteSettings(const Korvo::Settings& settings) const;
  std::string RendererCalls() const;

  const std::string& ProgramFolder() const { return programFolder_; }
  const std::vector<std::string>& LogLines() const { return logLines_; }

 private:
  HWND FindOwnWindow(const char* className, const char* title) const;
  // CreateProcess of the command line in the program folder, tried again after a failure
  // that is not the program file's; the failures go into LastStartError.
  bool CreateProcessTryingAgain(std::string commandLine);
  void CloseProcessHandles();

  std::string root_;
  std::string programFolder_;
  std::string userFolder_;
  std::string rendererLog_;
  std::string savedAppData_;
  std::map<std::string, std::string> environment_;
  PROCESS_INFORMATION process_{};
  HWND viewer_ = nullptr;
  std::vector<std::string> logLines_;
  std::string lastStartError_;
};

// Sends text to the window as another program would: WM_COPYDATA with cbData bytes.
LRESULT SendCopyData(HWND window, const void* data, DWORD bytes);
// The renderer's screenshot at path is written whole: a 24-bit TGA of the window's client
// area, its 18-byte header and three bytes a pixel.
bool ScreenshotComplete(HWND window, const std::string& path);

// The files given and the game's content as the build makes it (the asset project and its
// folder), to place beside the program.
std::vector<std::pair<std::string, std::string>> WithContent(std::vector<std::pair<std::string, std::string>> files);
// The game as it ships: the input plug-in, the renderer Vellor.dll and the content.
std::vector<std::pair<std::string, std::string>> VellorWithContent();
// The files given and an asset project without assets, for runs that need the program to
// start but show nothing.
std::vector<std::pair<std::string, std::string>> WithBareProject(
    std::vector<std::pair<std::string, std::string>> files);
// The texts of a message box's text fields, one after the other.
std::string MessageBoxText(HWND box);
