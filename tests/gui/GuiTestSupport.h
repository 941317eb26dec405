#pragma once
// Helpers of the GUI tests: a root container, a component that records the events it
// receives and counts its destruction, and a listener that records output events.

#include <cstdint>
#include <vector>

#include "base/events/Events.h"
#include "gui/core/Component.h"

namespace GUITest {

// The top of a test tree: a plain container.
class TestRoot : public GUI::ComponentContainer {
 public:
  using GUI::ComponentContainer::SetClientRect;
};

class Probe : public GUI::Component {
 public:
  Probe(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t id = 0,
        int* destroyed = nullptr)
      : GUI::Component(x, y, width, height, id), destroyed_(destroyed) {}
  ~Probe() override {
    if (destroyed_) ++*destroyed_;
  }

  // The types received by the default handling, in order.
  std::vector<std::int32_t> types;
  std::vector<GUI::ComponentEvent> events;
  int updates = 0;

  void Update(float) override { ++updates; }
  // The event of that type received last.
  GUI::ComponentEvent Last(std::int32_t type) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->type == type) return *it;
    return GUI::ComponentEvent{};
  }
  bool Got(std::int32_t type) const {
    for (std::int32_t t : types)
      if (t == type) return true;
    return false;
  }
  void Forget() {
    types.clear();
    events.clear();
  }

 protected:
  bool OnEvent(const GUI::ComponentEvent& event) override {
    types.push_back(event.type);
    events.push_back(event);
    return GUI::Component::OnEvent(event);
  }

 private:
  int* destroyed_;
};

class OutputLog : public Qor::EventListener<GUI::OutputEvent> {
 public:
  std::vector<GUI::OutputEvent> events;
  bool ProcessEvent(const GUI::OutputEvent& event) override {
    events.push_back(event);
    return false;
  }
  int Count(std::int32_t type, const GUI::Component* sender = nullptr) const {
    int count = 0;
    for (const GUI::OutputEvent& e : events)
      if (e.type == type && (!sender || e.sender == sender)) ++count;
    return count;
  }
  const GUI::OutputEvent* Find(std::int32_t type, const GUI::Component* sender = nullptr) const {
    for (const GUI::OutputEvent& e : events)
      if (e.type == type && (!sender || e.sender == sender)) return &e;
    return nullptr;
  }
};

inline GUI::ComponentEvent Mouse(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t buttons = 0,
                                 std::intptr_t param = 0) {
  GUI::ComponentEvent event;
  event.type = type;
  event.x = x;
  event.y = y;
  event.buttons = buttons;
  event.param = param;
  return event;
}

}  // namespace GUITest
