/*
 * Loads plug-in libraries through the Windows loader and passes the module round as an untyped
 * handle. A module must stay loaded while its interface is in use.
 */
#include <windows.h>

#include "engine/plugins/PluginBinder.h"

namespace Korvo {
namespace {

class Win32PluginBinder : public IPluginBinder {
 public:
  void* Load(const std::string& file) override { return LoadLibraryA(file.c_str()); }
  void* GetInterface(void* module) override {
    using GetInterfaceFunction = void* (*)();
    // The step through void (*)() avoids compiler warnings about casting between unlike function
    // types.
    auto function =
        reinterpret_cast<GetInterfaceFunction>(
            reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(module), "GetInterface")));
    return function ? function() : nullptr;
  }
  void Free(void* module) override {
    if (module) FreeLibrary(static_cast<HMODULE>(module));
  }
};

}  // namespace

IPluginBinder& SystemPluginBinder() {
  static Win32PluginBinder binder;
  return binder;
}

}  // namespace Korvo
