/*
 * Counts milliseconds on the steady clock, so setting the system time cannot distort the interval
 * between two presses.
 */
#include <chrono>

#include "gui/components/ClickClock.h"

namespace GUI {

std::uint64_t PlatformClickTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::uint32_t PlatformDoubleClickTime() { return 500; }

}  // namespace GUI
