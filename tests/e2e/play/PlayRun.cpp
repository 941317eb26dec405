/*
 * Drives the running game through posted window messages and sees it through the screenshot files
 * it writes. StartToMenu has to succeed first, since it finds the window that the later calls post
 * to. Shot is the centre: it clears old screenshots, taps F3, waits for the new file and loads it.
 * NextFrame and ShotWhen are built on it, and through NextFrame so is Click. A wait for a frame
 * therefore also deletes the earlier screenshot files and moves the time that LastShotSeconds
 * gives.
 */
#include "tests/e2e/play/PlayRun.h"

#include <cstdlib>
#include <filesystem>
#include <memory>


namespace {

namespace fs = std::filesystem;

// Builds what Windows sends with a key message: F3, scan code 61 or 0x3D, gives 0x003D0001 down
// and 0xC03D0001 up. A scan code with 0x80 set marks an extended key, which is told by bit 24 and
// not by the code itself.
LPARAM KeyParameter(int scanCode, bool down) {
  LPARAM parameter = 1 | (static_cast<LPARAM>(scanCode & 0x7F) << 16);
  if (scanCode & 0x80) parameter |= 1 << 24;
  if (!down) parameter |= (1u << 30) | (1u << 31);
  return parameter;
}

}  // namespace

// The members are set up in the order the class declares them, and that order matters: the content
// reads the folder that run_ provides, and the reader takes its font file from the content.
PlayRun::PlayRun(const std::string& seed)
    : run_(VellorWithContent(), {{"VQ_TEST_SEED", seed}}),
      content_(run_.ProgramFolder()),
      reader_(content_.File("Font", "GUI")) {}

double PlayRun::Seconds() {
  LARGE_INTEGER counter, frequency;
  QueryPerformanceCounter(&counter);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool PlayRun::StartToMenu(int milliseconds) {
  const double start = Seconds();
  startFailure_.clear();
  if (!run_.Start("/log:Startup")) {
    startFailure_ = run_.LastStartError();
    return false;
  }
  // The time is given anew to each of the waits here, so a slow start can take several times as
  // long before it fails.
  window_ = run_.MainWindow(milliseconds);
  // Screenshots are asked for once frames are drawn: a press before that may go unseen.
  if (!window_ || !run_.WaitForLog("first frame drawn", milliseconds)) {
    startFailure_ = std::string(window_ ? "no frame drawn" : "no main window") + "; the log:\n" + run_.LogText();
    return false;
  }
  const Picture menu = ShotWhen(ShowsPlayField, milliseconds);
  // ShotWhen also returns its last picture when the time ran out, so the picture has to be tested
  // again.
  if (!ShowsPlayField(menu)) {
    startFailure_ = "no frame showed the menu; the log:\n" + run_.LogText();
    return false;
  }
  secondsToMenu_ = Seconds() - start;
  return true;
}

void PlayRun::Key(int scanCode, bool down) {
  const UINT virtualKey = MapVirtualKeyA(static_cast<UINT>(scanCode & 0x7F), MAPVK_VSC_TO_VK);
  PostMessageA(window_, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, KeyParameter(scanCode, down));
}

void PlayRun::Tap(int scanCode) {
  run_.PostTogether([&] {
    Key(scanCode, true);
    Key(scanCode, false);
  });
}

void PlayRun::Press(int scanCode, int holdMilliseconds) {
  Key(scanCode, true);
  Wait(holdMilliseconds);
  Key(scanCode, false);
}

void PlayRun::MoveMouse(int x, int y) { PostMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }

// The move, the press and the release each read in a frame of its own.
void PlayRun::Click(int x, int y) {
  MoveMouse(x, y);
  NextFrame();
  PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  NextFrame();
  PostMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void PlayRun::Wait(int milliseconds) {
  // The condition never holds, so the messages are pumped for the full time.
  run_.PumpUntil([] { return false; }, milliseconds);
}

bool PlayRun::NextFrame() { return !Shot().Empty(); }

std::string PlayRun::NewestShot() const {
  std::string newest;
  int highest = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(run_.ProgramFolder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("shot", 0) != 0 || entry.path().extension() != ".tga") continue;
    // Numbers are compared as numbers: shot10.tga is newer than shot9.tga, though it sorts before
    // it as text. A name without a number gives 0 and is not chosen.
    const int number = std::atoi(name.c_str() + 4);
    if (number > highest) highest = number, newest = entry.path().string();
  }
  return newest;
}

void PlayRun::RemoveShots() const {
  std::error_code error;
  // The paths are collected first and removed afterwards, because it is unspecified what a
  // directory walk shows of files removed during it.
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(run_.ProgramFolder(), error))
    if (entry.path().filename().string().rfind("shot", 0) == 0) shots.push_back(entry.path());
  for (const fs::path& shot : shots) fs::remove(shot, error);
}

Picture PlayRun::Shot(const char* keepAs, int milliseconds) {
  // With the old files gone, whatever NewestShot finds was written during this call. The program's
  // numbering can start again at the same name, so the name alone would not tell.
  RemoveShots();
  std::string shot;
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  // A press the program has not seen after a while is made again; the newest file counts.
  while (shot.empty() && GetTickCount64() < end) {
    Tap(Scan::F3);  // a key line waiting for its key takes no key that is up again
    // Set again with each tap, so the time belongs to the last press made and not to the start of
    // the call.
    lastShot_ = Seconds();
    // Each tap gets up to 2 seconds before the next. The condition also stores the path it found,
    // which ends the outer loop.
    run_.PumpUntil([&] { return !(shot = NewestShot()).empty(); }, 2000);
  }
  // The file can be there before it is complete, so its completion is waited for separately, with
  // the full time once more.
  if (shot.empty() || !run_.PumpUntil([&] { return ScreenshotComplete(window_, shot); }, milliseconds))
    return Picture(std::string());
  const char* keepFolder = std::getenv("VQ_E2E_SHOTS");
  if (keepAs && keepFolder && *keepFolder) {
    // Errors while keeping a copy are dropped on purpose: a folder that cannot be written must not
    // cost the test its picture.
    std::error_code error;
    fs::create_directories(keepFolder, error);
    fs::copy_file(shot, fs::path(keepFolder) / (std::string(keepAs) + ".tga"), fs::copy_options::overwrite_existing,
                  error);
  }
  return Picture(shot);
}

Picture PlayRun::ShotWhen(const std::function<bool(const Picture&)>& test, int milliseconds, const char* keepAs) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  // One screenshot is taken even when the time is 0. Each further one overwrites the kept copy, so
  // the file that stays is the picture returned.
  Picture shot = Shot(keepAs);
  while (!test(shot) && GetTickCount64() < end) shot = Shot(keepAs);
  return shot;
}

std::string PlayRun::Read(const Picture& shot, const Rect& area, int scaleX, int scaleY) const {
  return reader_.Read(shot, area, scaleX, scaleY);
}

bool PlayRun::Quit(int milliseconds) {
  PostMessageA(window_, WM_CLOSE, 0, 0);
  // Starts as a value other than 0, so a code that was not filled in does not pass for a clean
  // exit.
  DWORD code = 1234;
  return run_.WaitForExit(milliseconds, &code) && code == 0;
}

bool PlayRun::WaitForExit(int milliseconds) { return run_.WaitForExit(milliseconds); }

// The three points lie near the left edge of a frame 800 x 600 in size. In a frame too low for row
// 590 that point reads as black and the test fails. A tolerance of 16 lets the red of 0x1FE2FF
// range from 0x0F to 0x2F.
bool ShowsPlayField(const Picture& shot) {
  return !shot.Empty() && Near(shot.Rgb(10, 40), 0x1FE2FF, 16) && Near(shot.Rgb(10, 520), 0x4AB1BF, 16) &&
         Near(shot.Rgb(10, 590), 0x40C040, 16);
}
