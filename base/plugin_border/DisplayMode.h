#pragma once

#include <cstdint>

#include "base/graphic/ImageData.h"

// One display mode of the renderer; GetModes copies them as 16-byte entries.
struct DisplayMode {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Qor::Graphic::ImageFormat format = Qor::Graphic::ImageFormat::None;
  bool fullscreen = false;
};
