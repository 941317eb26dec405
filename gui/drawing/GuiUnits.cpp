/*
 * Converts points and rectangles between GUI units and screen pixels, with one ratio per axis.
 * Both directions use the same two helpers and only swap the sides of the ratio. IsVirtual is
 * checked first, because the helpers divide by the source size without a check of their own.
 */
#include "gui/drawing/GuiUnits.h"

namespace GUI {

namespace {

// Scales the edges of a span by to / from.
void ScaleSpan(std::int32_t* start, std::int32_t* length, std::int64_t to, std::int64_t from) {
  // The 64-bit factor keeps the product from overflowing. Scaled by 3 / 2, start 1 and length 1
  // become 1 and 2, and the neighbour at 2 starts at 3, with no gap.
  const std::int64_t first = to * *start / from;
  const std::int64_t last = to * (*start + *length) / from;
  *start = static_cast<std::int32_t>(first);
  *length = static_cast<std::int32_t>(last - first);
}

Qor::Point Scale(Qor::Point point, std::int64_t toX, std::int64_t fromX, std::int64_t toY, std::int64_t fromY) {
  return Qor::Point{static_cast<std::int32_t>(point.x * toX / fromX), static_cast<std::int32_t>(point.y * toY / fromY)};
}

}  // namespace

Qor::Point GuiUnits::ScreenToVirtual(Qor::Point point) const {
  return IsVirtual() ? Scale(point, virtualWidth, screenWidth, virtualHeight, screenHeight) : point;
}

Qor::Point GuiUnits::VirtualToScreen(Qor::Point point) const {
  return IsVirtual() ? Scale(point, screenWidth, virtualWidth, screenHeight, virtualHeight) : point;
}

void GuiUnits::VirtualRectToScreen(std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                   std::int32_t* height) const {
  if (!IsVirtual()) return;
  ScaleSpan(x, width, screenWidth, virtualWidth);
  ScaleSpan(y, height, screenHeight, virtualHeight);
}

void GuiUnits::ScreenRectToVirtual(std::int32_t* x, std::int32_t* y, std::int32_t* width,
                                   std::int32_t* height) const {
  if (!IsVirtual()) return;
  ScaleSpan(x, width, virtualWidth, screenWidth);
  ScaleSpan(y, height, virtualHeight, screenHeight);
}

}  // namespace GUI
