/*
 * Asks the desktop on each call, so nothing is cached here.
 */
#include <windows.h>

#include "gui/core/SystemColours.h"

namespace GUI {

std::uint32_t SystemColour(int index) {
  if (index < 0 || index > 30) return 0;
  return static_cast<std::uint32_t>(GetSysColor(index));
}

}  // namespace GUI
