/*
 * Keeps a map from class names to creator functions and makes objects from it.
 */
#include "engine/states/CloneFactory.h"

#include "base/log/DebugLog.h"

namespace Korvo {

void CCloneFactory::Register(const std::string& name, Creator creator) {
  if (!creator) {
    Qor::DebugLogWarning("CCloneFactory::Register No creator given for %s", name.c_str());
    return;
  }
  creators_[name] = creator;
}

ICloneAble* CCloneFactory::Create(const std::string& name) const {
  auto found = creators_.find(name);
  if (found == creators_.end()) return nullptr;
  ICloneAble* object = found->second();
  // A creator takes no arguments, so it cannot know the name it was registered under.
  if (object) object->SetClassName(name);
  return object;
}

CCloneFactory& GlobalCloneFactory() {
  static CCloneFactory factory;
  return factory;
}

}  // namespace Korvo
