#pragma once

#include <cstdint>

namespace Korvo {

enum InputEventType {
  InputMouseMoved = 1,  // value = buttons
  InputCharacter = 2,   // value's low 16 bits
  InputWheelDown = 3,
  InputWheelUp = 4,
  InputKeyDown = 7,     // key = scan code; value bit 0x1 Ctrl, 0x2 Shift
  InputKeyUp = 8,
};

enum InputModifier { InputCtrl = 0x1, InputShift = 0x2 };

// What the input plug-in reports to its listeners.
struct tInputEvent {
  int type = 0;
  std::int16_t key = 0;  // the scan code, or y for mouse events
  std::int16_t x = 0;
  int value = 0;
  int time = 0;  // milliseconds on the plug-in's clock
};

}  // namespace Korvo
