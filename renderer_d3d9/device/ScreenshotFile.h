#pragma once
// Screenshots as uncompressed 24-bit TGA files: the pixels of a locked back buffer turned
// into blue, green, red bytes, bottom row first.

#include <cstdint>
#include <string>
#include <vector>

#include "base/graphic/ImageData.h"

namespace Vellor {

// A locked surface: rows of pitch bytes, the top row first.
struct SurfacePixels {
  const std::uint8_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  Qor::Graphic::ImageFormat format = Qor::Graphic::ImageFormat::None;
};

// True for the back-buffer formats that a screenshot can be made of.
bool CanConvertScreenshot(Qor::Graphic::ImageFormat format);
// The whole TGA file; empty for a format without a conversion.
std::vector<std::uint8_t> EncodeScreenshotTga(const SurfacePixels& pixels);
// Where a screenshot of this name goes: a relative name in the program folder.
std::string ScreenshotPath(const std::string& name);
// Encodes and writes the file; false, with a log line, when either fails.
bool WriteScreenshotTga(const std::string& name, const SurfacePixels& pixels);

}  // namespace Vellor
