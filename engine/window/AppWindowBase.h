#pragma once
// What every main window object shares: its procedure chain and its two services.

#include "engine/window/AppWindow.h"
#include "engine/window/SubclassManager.h"

namespace Korvo {

class AppWindowBase : public Qor::Service::ServiceImpl<IAppWindow> {
 public:
  explicit AppWindowBase(SubclassFunction defaultProcedure);
  ~AppWindowBase() override;
  AppWindowBase(const AppWindowBase&) = delete;
  AppWindowBase& operator=(const AppWindowBase&) = delete;

  void Invalidate() override {}
  void* GetHandle() override { return handle; }
  void SetHandle(void* window) { handle = window; }
  SubclassManager& Chain() { return chain; }

 protected:
  void* handle = nullptr;
  SubclassManager chain;
};

}  // namespace Korvo
