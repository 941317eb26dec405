// The host build has no window system: the application runs headless.
#include "base/log/DebugLog.h"
#include "engine/app/KFrameApp.h"
#include "engine/window/AppWindowBase.h"

namespace Korvo {
namespace {

MessageResult NoDefaultProcedure(void*, WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

}  // namespace

std::unique_ptr<IAppWindow> MakeAppWindow() { return std::make_unique<AppWindowBase>(NoDefaultProcedure); }

std::intptr_t CKFrameApp::WindowProc(unsigned, std::uintptr_t, std::intptr_t) { return 0; }
bool CKFrameApp::CreateAppWindow(int width, int height, const std::string&, int) {
  renderFrame.width = width;
  renderFrame.height = height;
  LoadAndPrepareAssets();
  return false;
}
std::string CKFrameApp::SystemCommandLine() { return std::string(); }
void CKFrameApp::ShowSplash() {}
void CKFrameApp::ShowErrorBox(const char* text, const char* caption) { Qor::DebugLogError("%s %s", caption, text); }
void CKFrameApp::DestroyAppWindow() {}
void CKFrameApp::DetachWindowProcedure() {}

void CKFrameApp::SetWindowMode(int width, int height, int) {
  renderFrame.width = width;
  renderFrame.height = height;
}

void CKFrameApp::DrawConsole() {
  if (renderer) DrawConsoleWithRenderer();
}

}  // namespace Korvo
