#pragma once
// Plays the real program: starts it with the renderer Vellor.dll, the input plug-in and the
// game's content in a program folder of its own, presses keys and moves the mouse by
// posting window messages (which the input plug-in reads), and looks at the frames
// through F3 screenshots.

#include <windows.h>

#include <functional>
#include <string>

#include "tests/e2e/GameRun.h"
#include "tests/e2e/play/GameContent.h"
#include "tests/e2e/play/Picture.h"
#include "tests/e2e/play/TextReader.h"

namespace Scan {
constexpr int Escape = 1;
constexpr int Key1 = 2, Key2 = 3, Key3 = 4;
constexpr int Enter = 28;
constexpr int O = 24;
constexpr int Space = 57;
constexpr int F3 = 61;
}  // namespace Scan

class PlayRun {
 public:
  // seed: the value of the test-only "VQ_TEST_SEED", which makes the game's random numbers
  // repeat from run to run.
  explicit PlayRun(const std::string& seed = "1");

  // Starts the program and waits until a frame shows the main menu. Seconds from the
  // start of the process to that frame are kept (an upper bound, by the screenshot's time).
  bool StartToMenu(int milliseconds = LoadedMachineMilliseconds);
  double SecondsToFirstMenuFrame() const { return secondsToMenu_; }
  // Why the last StartToMenu failed.
  const std::string& StartFailure() const { return startFailure_; }

  void Key(int scanCode, bool down);
  // Down and up in one go: the frame that reads them sees a press, and the key is up.
  void Tap(int scanCode);
  // Down, held for the time (frames pass), then up.
  void Press(int scanCode, int holdMilliseconds = 100);
  void MoveMouse(int x, int y);
  void Click(int x, int y);
  // Lets the program run for the time (and the viewer take its log lines): for keys held
  // that long and for what must not happen within a time, not to wait for an event.
  void Wait(int milliseconds);
  // Returns once a frame drawn after everything posted so far was read (a screenshot is
  // taken in it); false when none came.
  bool NextFrame();

  // A frame from now on, read from an F3 screenshot; an empty picture when none came.
  // With keepAs and the environment variable "VQ_E2E_SHOTS" naming a folder, the file
  // is also kept there as keepAs + ".tga".
  Picture Shot(const char* keepAs = nullptr, int milliseconds = LoadedMachineMilliseconds);
  // Seconds on a steady clock, and the moment the last screenshot was asked for (the
  // frame it shows was drawn at most a frame before).
  static double Seconds();
  double LastShotSeconds() const { return lastShot_; }
  // Takes screenshots until one satisfies the test or the time is up; the last one taken
  // (kept as Shot keeps it).
  Picture ShotWhen(const std::function<bool(const Picture&)>& test, int milliseconds,
                   const char* keepAs = nullptr);

  // The text of one line of the frame, drawn at the scale inside the area.
  std::string Read(const Picture& shot, const Rect& area, int scaleX = 2, int scaleY = 2) const;
  const GameContent& Content() const { return content_; }

  // Closes the window and waits for a clean exit (code 0).
  bool Quit(int milliseconds = LoadedMachineMilliseconds);
  bool WaitForExit(int milliseconds);

  GameRun& Run() { return run_; }

 private:
  std::string NewestShot() const;
  void RemoveShots() const;

  GameRun run_;
  HWND window_ = nullptr;
  double secondsToMenu_ = 0;
  double lastShot_ = 0;
  std::string startFailure_;
  GameContent content_;
  TextReader reader_;
};

// The main menu, seen by its sky and ground colours.
bool ShowsPlayField(const Picture& shot);
