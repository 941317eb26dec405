#pragma once
// The clock of double clicks: the tick count in milliseconds and the system's
// double-click time. Windows asks the system; the host build uses a monotonic clock and
// 500 milliseconds. Tests replace both.

#include <cstdint>

namespace GUI {

struct ClickClock {
  std::uint64_t (*ticks)() = nullptr;
  std::uint32_t (*doubleClickTime)() = nullptr;
};

std::uint64_t ClickTicks();
std::uint32_t DoubleClickTime();
// Replaces the clock; a null entry restores the platform's.
void SetClickClock(const ClickClock& clock);

}  // namespace GUI
