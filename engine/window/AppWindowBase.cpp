#include "engine/window/AppWindowBase.h"

#include "base/services/ServiceNames.h"

namespace Korvo {

AppWindowBase::AppWindowBase(SubclassFunction defaultProcedure) : chain(defaultProcedure) {
  Qor::GetEnvironment()->SetService(Qor::ServiceName::SubclassManager, &chain);
  Qor::GetEnvironment()->SetService(Qor::ServiceName::Window, this);
}

AppWindowBase::~AppWindowBase() {
  Qor::IEnvironment* env = Qor::GetEnvironment();
  env->RemoveService(Qor::ServiceName::Window);
  if (env->GetService(Qor::ServiceName::SubclassManager) == &chain)
    env->RemoveService(Qor::ServiceName::SubclassManager);
}

}  // namespace Korvo
