// The host build has no window system: no window is made, nothing is drawn, and the
// application runs headless.
#include "engine/app/NoWindowSystem.h"
#include "engine/window/AppWindowBase.h"

namespace Korvo {
namespace {

MessageResult NoDefaultProcedure(void*, WindowHandle, unsigned, std::uintptr_t, std::intptr_t) { return 0; }

}  // namespace

std::unique_ptr<IAppWindow> MakeAppWindow() { return std::make_unique<AppWindowBase>(NoDefaultProcedure); }

IWindowSystem& SystemWindowSystem() {
  static NoWindowSystem windows;
  return windows;
}

}  // namespace Korvo
