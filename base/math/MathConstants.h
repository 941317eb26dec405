#pragma once

namespace Qor {

// The pi of rotations and easing curves: one unit in the last place below the float
// nearest to pi, kept so that angles come out as they always have.
constexpr float kSinglePi = 3.1415925f;

}  // namespace Qor
