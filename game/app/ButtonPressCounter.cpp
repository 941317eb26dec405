/*
 * Finds presses by comparing the button bits of each mouse event with those of the one before.
 * Follow ties the counter to the service registry, whose events lead to Attach; input_ changes
 * only there, together with the listener registration, so the counter listens to one input object
 * at most.
 */
#include "game/app/ButtonPressCounter.h"

#include <cstring>

#include "base/plugin_border/KInput.h"
#include "base/services/ServiceNames.h"

namespace {

constexpr int LeftButton = 1;

bool IsInput(const char* name) { return name && std::strcmp(name, Qor::ServiceName::Input) == 0; }

}  // namespace

ButtonPressCounter::~ButtonPressCounter() {
  // Leaves the registry first, so that no service event can attach an input again after the last
  // Attach. The environment followed has to outlive the counter.
  if (environment_) environment_->RemoveListener(ServiceHandler());
  Attach(nullptr);
}

void ButtonPressCounter::Attach(Korvo::KInput* input) {
  // Attaching the same object again must not reset leftDown_, or a button still held would count
  // as a second press.
  if (input == input_) return;
  if (input_) input_->RemoveListener(this);
  input_ = input;
  // The button's state is known again from the first event of the new object on.
  leftDown_ = false;
  if (input_) input_->AddListener(this);
}

void ButtonPressCounter::Follow(Qor::IEnvironment& environment) {
  if (environment_) environment_->RemoveListener(ServiceHandler());
  environment_ = &environment;
  environment.AddListener(ServiceHandler());
  // "Input" is the input plug-in's object by contract.
  Attach(static_cast<Korvo::KInput*>(environment.GetService(Qor::ServiceName::Input)));
}

void ButtonPressCounter::OnServiceEvent(int kind, const char* name, const char*, Qor::IService* service) {
  if (!IsInput(name)) return;
  if (kind == Qor::ServiceRegistered) Attach(static_cast<Korvo::KInput*>(service));
  // Only the removal of the object in use matters; that of an input already replaced is ignored.
  if (kind == Qor::ServiceRemoved && service == input_) Attach(nullptr);
}

bool ButtonPressCounter::ProcessEvent(const Korvo::tInputEvent& event) {
  if (event.type != Korvo::InputMouseMoved) return false;
  const bool down = (event.value & LeftButton) != 0;
  // Only the step from up to down counts: button values 0, 1, 1, 0, 1 give two presses.
  if (down && !leftDown_) ++count_;
  leftDown_ = down;
  return false;
}
