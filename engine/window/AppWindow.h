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
};

// The platform's main window object; its construction registers the services
// "SubclassManager" and "Window", its destruction removes "Window".
std::unique_ptr<IAppWindow> MakeAppWindow();

}  // namespace Korvo
