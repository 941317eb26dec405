#pragma once
// GUI units and screen pixels. With a virtual resolution the GUI works in its own units,
// converted with truncating integer division; otherwise units are pixels. Conversions
// divide only when all four sizes are non-zero.

#include <cstdint>

#include "base/math/Rect.h"

namespace GUI {

struct GuiUnits {
  std::int32_t screenWidth = 0;
  std::int32_t screenHeight = 0;
  std::int32_t virtualWidth = 0;  // 0: units are pixels
  std::int32_t virtualHeight = 0;

  bool IsVirtual() const { return screenWidth != 0 && screenHeight != 0 && virtualWidth != 0 && virtualHeight != 0; }
  Qor::Point ScreenToVirtual(Qor::Point point) const;
  Qor::Point VirtualToScreen(Qor::Point point) const;
  // Edges are converted, so neighbouring rectangles stay neighbours.
  void VirtualRectToScreen(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) const;
  void ScreenRectToVirtual(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) const;
};

}  // namespace GUI
