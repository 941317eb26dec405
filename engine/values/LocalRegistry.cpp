/*
 * Stores each value as text and reports the store to the listeners; numbers are turned into text
 * first and take the same path.
 */
#include "engine/values/LocalRegistry.h"

#include <algorithm>

#include "base/text/NumberText.h"

namespace Qor::Gamebase {

void LocalRegistry::SetValue(const std::string& name, const std::string& value) {
  auto inserted = values_.insert_or_assign(name, value);
  int kind = inserted.second ? ValueAdded : ValueChanged;
  // A listener may add another listener; it hears from the next change on.
  std::vector<Listener> listeners = listeners_;
  // Runs over the copy, so a listener removed during this round may still be called; its object
  // has to live until the round ends.
  for (const Listener& listener : listeners)
    if (!listener.IsEmpty()) listener(kind, name);
}

void LocalRegistry::SetValueInt(const std::string& name, int value) { SetValue(name, IntToString(value)); }

std::string LocalRegistry::GetValue(const std::string& name) const {
  auto found = values_.find(name);
  return found == values_.end() ? std::string() : found->second;
}

int LocalRegistry::GetValueInt(const std::string& name) const { return StringToInt32(GetValue(name), 10); }

void LocalRegistry::AddListener(Listener listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void LocalRegistry::RemoveListener(Listener listener) {
  // remove moves the kept listeners forward in their old order and erase cuts off the rest; an
  // unknown listener changes nothing.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace Qor::Gamebase
