#pragma once
// The double-click clock for tests, installed while the object lives: the time starts at
// 10000 ms and moves only when the test moves it; the double-click time is 500 ms.

#include <cstdint>

#include "gui/components/ClickClock.h"

namespace GUITest {

class TestClickClock {
 public:
  TestClickClock() {
    Now() = 10000;
    GUI::SetClickClock(GUI::ClickClock{&Ticks, &DoubleTime});
  }
  ~TestClickClock() { GUI::SetClickClock(GUI::ClickClock{}); }
  TestClickClock(const TestClickClock&) = delete;
  TestClickClock& operator=(const TestClickClock&) = delete;

  void Set(std::uint64_t milliseconds) { Now() = milliseconds; }
  void Advance(std::uint64_t milliseconds) { Now() += milliseconds; }

 private:
  static std::uint64_t& Now() {
    static std::uint64_t now = 0;
    return now;
  }
  static std::uint64_t Ticks() { return Now(); }
  static std::uint32_t DoubleTime() { return 500; }
};

}  // namespace GUITest
