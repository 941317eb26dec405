#include "engine/plugins/PluginBinder.h"

namespace Korvo {
namespace {

// The host build loads no plug-ins.
class NoPluginBinder : public IPluginBinder {
 public:
  void* Load(const std::string&) override { return nullptr; }
  void* GetInterface(void*) override { return nullptr; }
  void Free(void*) override {}
};

}  // namespace

IPluginBinder& SystemPluginBinder() {
  static NoPluginBinder binder;
  return binder;
}

}  // namespace Korvo
