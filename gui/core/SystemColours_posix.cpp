#include "gui/core/SystemColours.h"

namespace GUI {

namespace {

// A classic grey theme, 0x00BBGGRR, by system colour index (25 has no colour).
constexpr std::uint32_t kFixedColours[] = {
    0xC8C8C8, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,
    0xE1FFFF, 0x000000, 0xFF0000, 0xD08410, 0xB5B5B5, 0x800000, 0xC0C0C0,
};

}  // namespace

std::uint32_t SystemColour(int index) {
  constexpr int count = static_cast<int>(sizeof(kFixedColours) / sizeof(kFixedColours[0]));
  return index >= 0 && index < count ? kFixedColours[index] : 0;
}

}  // namespace GUI
