#pragma once
// What a GUI component reports to its handlers and listeners. The engine's game states
// hear their screens through it; the GUI toolkit above the engine sends it.

#include <cstdint>

namespace GUI {

class Component;

struct OutputEvent {
  std::int32_t type = 0;      // an output event type
  std::int32_t senderId = 0;  // the sender's ID
  std::intptr_t p1 = 0;       // numbers or pointers
  std::intptr_t p2 = 0;
  std::intptr_t p3 = 0;
  std::intptr_t p4 = 0;
  Component* sender = nullptr;
};

}  // namespace GUI
