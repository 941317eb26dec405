#pragma once
// An inert input object whose events travel as the input plug-in's do: each one is
// posted to the listeners' queues, and the frame's Update lets every listener process
// its queue. Tests post keys and mouse changes through Post.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/events/Events.h"
#include "tests/support/InertInput.h"

class QueuedInput : public InertInput {
 public:
  void Update(float) override { events_.ProcessQueues(); }

  // IEventProducer
  void AddListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.AddListener(l); }
  void RemoveListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.RemoveListener(l); }
  void RemoveAllListeners() override { events_.RemoveAllListeners(); }
  void PostEvent(const Korvo::tInputEvent& e) override { events_.PostEvent(e); }
  bool SendEvent(const Korvo::tInputEvent& e) override { return events_.SendEvent(e); }
  void ProcessQueues() override { events_.ProcessQueues(); }

  const std::vector<Qor::IEventListener<Korvo::tInputEvent>*>& Listeners() const { return events_.Listeners(); }
  std::size_t ListenerCount() const { return Listeners().size(); }

 protected:
  // A mouse event carries y in key and the buttons in value.
  void Post(int type, int key, int x, int value) {
    Korvo::tInputEvent event;
    event.type = type;
    event.key = static_cast<std::int16_t>(key);
    event.x = static_cast<std::int16_t>(x);
    event.value = value;
    events_.PostEvent(event);
  }

 private:
  Qor::EventProducer<Korvo::tInputEvent> events_;
};
