#include "gui/components/ClickClock.h"

namespace GUI {

// The platform's clock, in ClickClock_win32.cpp and ClickClock_posix.cpp.
std::uint64_t PlatformClickTicks();
std::uint32_t PlatformDoubleClickTime();

namespace {

ClickClock& Current() {
  static ClickClock clock;
  return clock;
}

}  // namespace

std::uint64_t ClickTicks() { return Current().ticks ? Current().ticks() : PlatformClickTicks(); }

std::uint32_t DoubleClickTime() {
  return Current().doubleClickTime ? Current().doubleClickTime() : PlatformDoubleClickTime();
}

void SetClickClock(const ClickClock& clock) { Current() = clock; }

}  // namespace GUI
