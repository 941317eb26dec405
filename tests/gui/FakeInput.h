#pragma once
// An input service for the GUI tests that reports the way the input plug-in does: each
// key, character, wheel step and mouse change is posted to the listeners' queues, and
// the frame's update lets every listener process its queue.

#include "tests/support/QueuedInput.h"

namespace GUITest {

class FakeInput : public QueuedInput {
 public:
  bool shift = false;

  void Key(int scanCode, bool down, int modifiers = 0) {
    Post(down ? Korvo::InputKeyDown : Korvo::InputKeyUp, scanCode, 0, modifiers);
  }
  void Character(int character) { Post(Korvo::InputCharacter, 0, 0, character); }
  void Mouse(int x, int y, int buttons) { Post(Korvo::InputMouseMoved, y, x, buttons); }
  void Wheel(int x, int y, bool up) { Post(up ? Korvo::InputWheelUp : Korvo::InputWheelDown, y, x, 0); }

  // KInput
  int MapScanCode(int scanCode) override { return scanCode; }
  bool ShiftDown() override { return shift; }
};

}  // namespace GUITest
