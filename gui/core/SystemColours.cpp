/*
 * Builds the default colour table from the system colours, converted to opaque ARGB, plus two
 * fixed entries.
 */
#include "gui/core/SystemColours.h"

namespace GUI {

namespace {

constexpr int kWindowText = 8;

}  // namespace

// Swaps red and blue and ignores the input's top byte: 0x00112233 becomes 0xFF332211.
std::uint32_t ArgbFromSystem(std::uint32_t colour) {
  const std::uint32_t red = colour & 0xFF;
  const std::uint32_t green = (colour >> 8) & 0xFF;
  const std::uint32_t blue = (colour >> 16) & 0xFF;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

Component::Colours DefaultColours() {
  Component::Colours colours{};
  for (int i = 0; i <= 24; ++i) colours[static_cast<std::size_t>(i)] = ArgbFromSystem(SystemColour(i));
  // System index 25 is skipped, so entry 25 reads 26 and entry 29 reads 30.
  for (int i = 25; i <= 29; ++i) colours[static_cast<std::size_t>(i)] = ArgbFromSystem(SystemColour(i + 1));
  colours[ColourNonClient] = 0xFFFFFFFF;
  colours[ColourThinBorder] = 0xFF000000;
  colours[32] = ArgbFromSystem(SystemColour(kWindowText));
  colours[33] = ArgbFromSystem(SystemColour(kWindowText));
  return colours;
}

}  // namespace GUI
