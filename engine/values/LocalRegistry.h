#pragma once
// The value registry: named text values with change listeners. The framework's own
// registry is the service "Application" and "GlobalRegistry"; the effect volume, the
// music volume and the GUI language live there.

#include <map>
#include <string>
#include <vector>

#include "base/events/Delegate.h"
#include "base/plugin_border/Service.h"

namespace Qor::Gamebase {

class LocalRegistry : public Service::Service {
 public:
  // Change kinds passed to listeners.
  enum ChangeKind { ValueAdded = 0, ValueChanged = 1 };
  // Called as (kind, name) after the value is stored.
  using Listener = Delegate<void(int, const std::string&)>;

  // Stores the value and tells every listener, in the order they were added: kind 0
  // for a new name, 1 for a name set again (also to the value it already had).
  void SetValue(const std::string& name, const std::string& value);
  // The number written in decimal, then SetValue.
  void SetValueInt(const std::string& name, int value);
  // The value, or the empty text for an unknown name.
  std::string GetValue(const std::string& name) const;
  // The value read as a decimal number; 0 for an unknown name or a text without digits.
  int GetValueInt(const std::string& name) const;
  bool HasValue(const std::string& name) const { return values_.count(name) != 0; }
  // Every value in name order.
  const std::map<std::string, std::string>& Values() const { return values_; }

  // Appends the listener unless an equal one (same object and method) is there already.
  void AddListener(Listener listener);
  // Takes the listener off; a listener that goes before the registry must.
  void RemoveListener(Listener listener);

 private:
  std::vector<Listener> listeners_;
  std::map<std::string, std::string> values_;
};

}  // namespace Qor::Gamebase
