// The host build has no window system: no window is made, nothing is drawn, and the
// application runs headless.
#include "engine/app/WindowSystem.h"
#include "engine/window/AppWindowBase.h"

namespace Korvo {
namespace {

MessageResult NoDefaultProcedure(void*, WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

class NoWindowSystem : public IWindowSystem {
 public:
  bool RegisterWindowClass(const std::string&, int) override { return true; }
  void* CreateMainWindow(const MainWindowParams&, CKFrameApp&) override { return nullptr; }
  void DetachApplication() override {}
  void DestroyWindow(void*) override {}
  void CentreWindow(void*, int, int) override {}
  std::intptr_t HandleMessage(CKFrameApp&, unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  std::string CommandLine() override { return std::string(); }
  void ShowSplash(void*) override {}
  void ShowMessageBox(void*, const char*, const char*) override {}
  void PostQuit() override {}
  void Validate(void*) override {}
  void PaintBlank(void*, bool) override {}
  void DrawConsole(void*, const Console&) override {}
  void ShowArrowCursor(bool) override {}
};

}  // namespace

std::unique_ptr<IAppWindow> MakeAppWindow() { return std::make_unique<AppWindowBase>(NoDefaultProcedure); }

IWindowSystem& SystemWindowSystem() {
  static NoWindowSystem windows;
  return windows;
}

}  // namespace Korvo
