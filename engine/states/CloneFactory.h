#pragma once
// Class name to creator: makes objects by the names under which their classes were
// registered. GlobalCloneFactory holds the game states.

#include <map>
#include <string>

#include "engine/states/CloneAble.h"

namespace Korvo {

class CCloneFactory {
 public:
  using Creator = ICloneAble* (*)();

  // Registering a name again replaces its creator; a null creator is not registered.
  void Register(const std::string& name, Creator creator);
  // A new object of the class registered under name, carrying that name, or null for an
  // unknown name. The caller owns it.
  ICloneAble* Create(const std::string& name) const;

 private:
  std::map<std::string, Creator> creators_;
};

// The creator of a default-constructed T, for Register.
template <class T>
ICloneAble* CreateInstance() {
  return new T();
}

// The factory of game states, made on first use.
CCloneFactory& GlobalCloneFactory();

}  // namespace Korvo
