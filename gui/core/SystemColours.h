#pragma once
// The system's colours, from which the GUI's default theme is made. On Windows they
// are the desktop's; elsewhere they are fixed values of a classic grey theme.

#include <cstdint>

#include "gui/core/Component.h"

namespace GUI {

// System colour index (0 to 30) as 0x00BBGGRR; 0 for an index outside.
std::uint32_t SystemColour(int index);
// 0x00BBGGRR as an opaque 0xFFRRGGBB.
std::uint32_t ArgbFromSystem(std::uint32_t colour);
// The default colour table: system colours 0 to 24, then 26 to 30, white (non-client
// area), black (thin border), and window text twice (cursor, hot-light text).
Component::Colours DefaultColours();

}  // namespace GUI
