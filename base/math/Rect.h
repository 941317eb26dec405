#pragma once
// Integer points and rectangles; right and bottom lie outside the rectangle.

#include <cstdint>

namespace Qor {

struct Point {
  std::int32_t x = 0, y = 0;
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;

  // The half-open hit test of the GUI.
  bool Contains(const Point& point) const {
    return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
  }
};

}  // namespace Qor
