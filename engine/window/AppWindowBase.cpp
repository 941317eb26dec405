#include "engine/window/AppWindowBase.h"

namespace Korvo {

AppWindowBase::AppWindowBase(SubclassFunction defaultProcedure) : chain(defaultProcedure) {
  Qor::GetEnvironment()->SetService("SubclassManager", &chain);
  Qor::GetEnvironment()->SetService("Window", this);
}

AppWindowBase::~AppWindowBase() {
  Qor::IEnvironment* env = Qor::GetEnvironment();
  env->RemoveService("Window");
  if (env->GetService("SubclassManager") == &chain) env->RemoveService("SubclassManager");
}

}  // namespace Korvo
