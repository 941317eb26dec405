/*
 * Owns the handler chain and registers both it and the window as services; WithdrawChain can end
 * the chain's registration before the object itself goes.
 */
#pragma once
// What every main window object shares: its procedure chain and its two services.

#include "base/services/ScopedService.h"
#include "engine/window/AppWindow.h"
#include "engine/window/SubclassManager.h"

namespace Korvo {

class AppWindowBase : public Qor::Service::ServiceImpl<IAppWindow> {
 public:
  explicit AppWindowBase(SubclassFunction defaultProcedure);
  AppWindowBase(const AppWindowBase&) = delete;
  AppWindowBase& operator=(const AppWindowBase&) = delete;

  void Invalidate() override {}
  void* GetHandle() override { return handle; }
  // Ends only the registration; the chain object itself stays reachable through Chain().
  void WithdrawChain() override { chainService.Release(); }
  void SetHandle(void* window) { handle = window; }
  SubclassManager& Chain() { return chain; }

 protected:
  void* handle = nullptr;
  // Declared ahead of chainService, which is given its address: members are destroyed in reverse
  // order, so the registration ends while the chain still exists.
  SubclassManager chain;

 private:
  Qor::Service::ScopedService chainService;
  Qor::Service::ScopedService windowService;
};

}  // namespace Korvo
