#pragma once
// An input service for the GUI tests that reports the way the input plug-in does: each
// key, character, wheel step and mouse change is posted to the listeners' queues, and
// the frame's update lets every listener process its queue.

#include <cstdint>

#include "base/events/Events.h"
#include "base/plugin_border/KInput.h"

namespace GUITest {

class FakeInput : public Qor::Service::ServiceImpl<Korvo::KInput> {
 public:
  bool shift = false;

  void Key(int scanCode, bool down, int modifiers = 0) {
    Post(down ? Korvo::InputKeyDown : Korvo::InputKeyUp, scanCode, 0, modifiers);
  }
  void Character(int character) { Post(Korvo::InputCharacter, 0, 0, character); }
  void Mouse(int x, int y, int buttons) { Post(Korvo::InputMouseMoved, y, x, buttons); }
  void Wheel(int x, int y, bool up) { Post(up ? Korvo::InputWheelUp : Korvo::InputWheelDown, y, x, 0); }

  // KInput
  bool Init(Qor::IEnvironment*) override { return true; }
  void Exit() override {}
  int ReadKey() override { return 0; }
  bool KeyPressed(int) override { return false; }
  int MapScanCode(int scanCode) override { return scanCode; }
  bool KeyDown(int) override { return false; }
  bool ShiftDown() override { return shift; }
  int MouseX() override { return 0; }
  int MouseY() override { return 0; }
  Korvo::InputPoint* MousePosition(Korvo::InputPoint* out) override { return out; }
  int MouseButtons() override { return 0; }
  const char* KeyName(int) override { return ""; }
  void Update(float) override { events_.ProcessQueues(); }

  // IEventProducer
  void AddListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.AddListener(l); }
  void RemoveListener(Qor::IEventListener<Korvo::tInputEvent>* l) override { events_.RemoveListener(l); }
  void RemoveAllListeners() override { events_.RemoveAllListeners(); }
  void PostEvent(const Korvo::tInputEvent& e) override { events_.PostEvent(e); }
  bool SendEvent(const Korvo::tInputEvent& e) override { return events_.SendEvent(e); }
  void ProcessQueues() override { events_.ProcessQueues(); }

  std::size_t ListenerCount() const { return events_.Listeners().size(); }

 private:
  void Post(int type, int key, int x, int value) {
    Korvo::tInputEvent event;
    event.type = type;
    event.key = static_cast<std::int16_t>(key);
    event.x = static_cast<std::int16_t>(x);
    event.value = value;
    events_.PostEvent(event);
  }

  Qor::EventProducer<Korvo::tInputEvent> events_;
};

}  // namespace GUITest
