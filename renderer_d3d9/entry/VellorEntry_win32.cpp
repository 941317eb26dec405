// The plug-in's entry and its two exports. The one renderer object is made when the
// library is attached to a process and destroyed when it is detached.
#include <windows.h>

#include <new>

#include "renderer_d3d9/device/CDX9RenderClass.h"

namespace {

CDX9RenderClass* renderer = nullptr;

}  // namespace

extern "C" __declspec(dllexport) KRenderer* GetInterface() { return renderer; }

extern "C" __declspec(dllexport) int GetInterfaceType() { return 0; }

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    renderer = new (std::nothrow) CDX9RenderClass(module);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    // Freed by FreeLibrary. At process exit (reserved set) the libraries the renderer
    // would call into may be gone already; the system takes back what it holds.
    delete renderer;
    renderer = nullptr;
  }
  return TRUE;
}
