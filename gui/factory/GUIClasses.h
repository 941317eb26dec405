#pragma once
// Building GUI components by class name. Every GUI class is registered by one explicit
// call at start-up (a static initialiser in a static library is dropped by the linker
// when nothing else in its file is used); the controls add their entries to the same
// table. The progress bar goes into the game states' factory, not the root's.

#include <string>

#include "engine/states/CloneFactory.h"

namespace GUI {

class Component;

// Registers every GUI class in guiFactory (the root's) and the progress bar in
// stateFactory, in the order of the table; a name registered again is replaced.
void RegisterClasses(Korvo::CCloneFactory& guiFactory, Korvo::CCloneFactory& stateFactory);
// The same with the root (GetDisplayer) and the game states' factory.
void RegisterClasses();

// A new component of the class registered under name, carrying that name; null with a
// log line for a name that is not registered or builds no component.
Component* CreateComponent(const Korvo::CCloneFactory& factory, const std::string& name);

}  // namespace GUI
