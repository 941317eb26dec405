/*
 * Takes both values from Windows; the 64-bit tick count avoids the 32-bit counter's wrap after
 * 49.7 days.
 */
#include <windows.h>

#include "gui/components/ClickClock.h"

namespace GUI {

std::uint64_t PlatformClickTicks() { return GetTickCount64(); }

std::uint32_t PlatformDoubleClickTime() { return GetDoubleClickTime(); }

}  // namespace GUI
