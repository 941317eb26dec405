#include "engine/window/AppWindowBase.h"

#include "base/services/ServiceNames.h"

namespace Korvo {

// The registrations end in reverse: "Window" first, then the chain.
AppWindowBase::AppWindowBase(SubclassFunction defaultProcedure)
    : chain(defaultProcedure),
      chainService(Qor::ServiceName::SubclassManager, &chain),
      windowService(Qor::ServiceName::Window, this) {}

}  // namespace Korvo
