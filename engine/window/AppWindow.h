#pragma once

#include <memory>

#include "base/plugin_border/Service.h"

namespace Korvo {

// The main window as the framework sees it (service "Window").
class IAppWindow : public Qor::IService {
 public:
  // Redraw the whole window, without erasing.
  virtual void Invalidate() = 0;
  virtual void* GetHandle() = 0;
  // Takes the procedure chain out of the registry ahead of the window's own end, where
  // the application's shut-down order wants it gone.
  virtual void WithdrawChain() = 0;
};

// The platform's main window object; its construction registers the services
// "SubclassManager" and "Window", its destruction removes both unless they went before.
std::unique_ptr<IAppWindow> MakeAppWindow();

}  // namespace Korvo
