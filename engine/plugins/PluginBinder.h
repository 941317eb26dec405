#pragma once
// Binding a plug-in library by file name: load it, find its export "GetInterface" and
// call it. The result is the plug-in's own interface object.

#include <string>

namespace Korvo {

class IPluginBinder {
 public:
  virtual ~IPluginBinder() = default;
  // The module, or null when the library cannot be loaded.
  virtual void* Load(const std::string& file) = 0;
  // What the module's "GetInterface" returns, or null when it has no such export.
  virtual void* GetInterface(void* module) = 0;
  virtual void Free(void* module) = 0;
};

// Dynamic libraries of the operating system (LoadLibraryA on Windows; none elsewhere).
IPluginBinder& SystemPluginBinder();

}  // namespace Korvo
