#pragma once
// A window system without windows: nothing is made, drawn or shown, and the command line
// is empty. The host build runs headless on it.

#include <string>

#include "engine/app/WindowSystem.h"

namespace Korvo {

class NoWindowSystem : public IWindowSystem {
 public:
  bool RegisterWindowClass(const std::string&, int) override { return true; }
  void* CreateMainWindow(const MainWindowParams&, CKFrameApp&) override { return nullptr; }
  void DetachApplication() override {}
  void DestroyWindow(void*) override {}
  void CentreWindow(void*, int, int) override {}
  DesktopSize Desktop() override { return DesktopSize(); }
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

}  // namespace Korvo
