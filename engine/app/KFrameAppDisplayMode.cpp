// The display mode the renderer is created in: the one the settings ask for, or one the
// game can start in, told in the log and written to the settings file at once.
#include "base/log/DebugLog.h"
#include "engine/app/KFrameApp.h"
#include "engine/app/Settings.h"

namespace Korvo {

DisplayMode CKFrameApp::FrameMode() const {
  DisplayMode mode;
  mode.width = renderFrame.width;
  mode.height = renderFrame.height;
  mode.format = static_cast<Qor::Graphic::ImageFormat>(renderFrame.format);
  mode.fullscreen = renderFrame.fullscreen;
  return mode;
}

void CKFrameApp::SetFrameMode(const DisplayMode& mode) {
  renderFrame.width = mode.width;
  renderFrame.height = mode.height;
  renderFrame.format = static_cast<int>(mode.format);
  renderFrame.fullscreen = mode.fullscreen;
}

DisplayMode CKFrameApp::StartupMode() const {
  DisplayMode mode;
  mode.width = startup.width;
  mode.height = startup.height;
  mode.format = Qor::Graphic::ImageFormat::R5G6B5;
  return mode;
}

bool CKFrameApp::SettleDisplayMode() {
  const DisplayModeFit fit = FitDisplayMode(FrameMode(), StartupMode(), windows.Desktop(), RendererModes());
  if (fit.reason.empty()) return false;
  WarnOfModeChange(fit);
  SetFrameMode(fit.mode);
  return true;
}

void CKFrameApp::WarnOfModeChange(const DisplayModeFit& fit) {
  Qor::DebugLogWarning("KFrameApp: the display mode of %s, %s", Settings::FileName, fit.reason.c_str());
}

bool CKFrameApp::CreateRendererInUsableMode(const DisplayMode& asked) {
  SetFrameMode(asked);
  // The game draws for the start-up size, and a mode the display cannot give is not
  // kept: the settings file is written at once with the mode used instead.
  bool settled = SettleDisplayMode();
  const DisplayMode tried = FrameMode();
  bool created = CreateRenderer();
  // A full-screen mode the renderer cannot make, listed or not, gives way to the start-up
  // window before the next renderer is tried: a renderer with a window is better than none.
  if (!created && tried.fullscreen) {
    const DisplayModeFit fit = FitAfterFailedFullScreen(tried, StartupMode(), RendererModes());
    SetFrameMode(fit.mode);
    settled = created = CreateRenderer();
    if (created) WarnOfModeChange(fit);
  }
  if (created && settled) SaveSettingsFile();
  return created;
}

}  // namespace Korvo
