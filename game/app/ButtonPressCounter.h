#pragma once
// Counts the presses of the left mouse button that the input plug-in's events report.
// The button's state, read once a frame, misses a click whose press and release both
// fall between two frames; the events, delivered once a frame before anything reads
// input, carry every change. The count only goes up: a reader keeps the count it saw
// last and compares.

#include <cstdint>

#include "base/events/Events.h"
#include "base/plugin_border/InputEvent.h"
#include "base/plugin_border/Service.h"

namespace Korvo {
class KInput;
}

class ButtonPressCounter : public Qor::EventListener<Korvo::tInputEvent> {
 public:
  ButtonPressCounter() = default;
  ~ButtonPressCounter() override;
  ButtonPressCounter(const ButtonPressCounter&) = delete;
  ButtonPressCounter& operator=(const ButtonPressCounter&) = delete;

  // Listens to this input object from now on (to none for null), no longer to the one
  // before.
  void Attach(Korvo::KInput* input);
  // Listens to whatever object the registry holds as "Input", now and as it changes,
  // until the counter goes.
  void Follow(Qor::IEnvironment& environment);

  // Presses of the left button delivered so far.
  std::uint32_t Count() const { return count_; }

  // A mouse event whose buttons hold the left one after one that did not is a press.
  bool ProcessEvent(const Korvo::tInputEvent& event) override;

 private:
  void OnServiceEvent(int kind, const char* name, const char* message, Qor::IService* service);
  Qor::EnvironmentListener ServiceHandler() {
    return Qor::EnvironmentListener(this, &ButtonPressCounter::OnServiceEvent);
  }

  Korvo::KInput* input_ = nullptr;
  Qor::IEnvironment* environment_ = nullptr;
  bool leftDown_ = false;
  std::uint32_t count_ = 0;
};
