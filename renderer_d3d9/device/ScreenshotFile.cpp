/*
 * Turns the pixels of a locked back buffer into a 24-bit TGA file and writes it to disk.
 * WriteScreenshotTga leads: EncodeScreenshotTga checks the pixels and builds the whole file in
 * memory, using ConvertRow for each row and Widen for 16-bit channels, and ScreenshotPath then
 * settles the place. An empty encoding means failure, so no file is opened for pixels that cannot
 * be converted.
 */
#include "renderer_d3d9/device/ScreenshotFile.h"

#include "base/io/FileStream.h"
#include "base/io/LittleEndian.h"
#include "base/io/Path.h"
#include "base/log/DebugLog.h"

namespace Vellor {
namespace {

using Qor::Graphic::ImageFormat;

constexpr std::size_t kHeaderBytes = 18;

// One channel of `bits` bits widened to 0..255 (integer division, so 0x1F gives 255).
std::uint8_t Widen(std::uint32_t value, std::uint32_t bits) {
  // The mask lets callers pass a shifted pixel with higher bits still in it. A five-bit channel
  // holding 16 gives 16 * 255 / 31 = 131.
  const std::uint32_t top = (1u << bits) - 1;
  return static_cast<std::uint8_t>((value & top) * 255 / top);
}

void ConvertRow(const std::uint8_t* row, int width, ImageFormat format, std::uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    if (format == ImageFormat::X8R8G8B8 || format == ImageFormat::A8R8G8B8) {
      const std::uint8_t* p = row + 4 * x;
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
      continue;
    }
    // The 16-bit formats differ in green: with six bits of it red starts at bit 11, otherwise at
    // bit 10. The R5G6B5 pixel 0xF800 gives blue 0, green 0 and red 255.
    const std::uint32_t p = Qor::LittleEndian::Load16(row + 2 * x);
    const bool sixGreen = format == ImageFormat::R5G6B5;
    out[0] = Widen(p, 5);
    out[1] = Widen(p >> 5, sixGreen ? 6 : 5);
    out[2] = Widen(p >> (sixGreen ? 11 : 10), 5);
  }
}

bool IsAbsolute(const std::string& name) {
  return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() > 1 && name[1] == ':');
}

}  // namespace

bool CanConvertScreenshot(ImageFormat format) {
  switch (format) {
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8:
    case ImageFormat::R5G6B5:
    case ImageFormat::X1R5G5B5:
    case ImageFormat::A1R5G5B5:
      return true;
    default:
      return false;
  }
}

std::vector<std::uint8_t> EncodeScreenshotTga(const SurfacePixels& pixels) {
  if (!CanConvertScreenshot(pixels.format) || !pixels.bits || pixels.width <= 0 || pixels.height <= 0) return {};
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(pixels.width);
  std::vector<std::uint8_t> file(kHeaderBytes + rowBytes * pixels.height, 0);
  file[2] = 2;  // uncompressed true colour
  Qor::LittleEndian::Store16(&file[10], pixels.height);
  Qor::LittleEndian::Store16(&file[12], pixels.width);
  Qor::LittleEndian::Store16(&file[14], pixels.height);
  file[16] = 24;
  std::uint8_t* out = &file[kHeaderBytes];
  // The header's last byte stays zero, which TGA reads as a bottom-left origin, so the last
  // surface row is written first.
  for (int y = pixels.height - 1; y >= 0; --y, out += rowBytes)
    ConvertRow(pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.pitch, pixels.width, pixels.format, out);
  return file;
}

std::string ScreenshotPath(const std::string& name) {
  return IsAbsolute(name) ? name : Qor::PathAppend(Qor::ProgramFolder(), name, "\\/");
}

bool WriteScreenshotTga(const std::string& name, const SurfacePixels& pixels) {
  const std::vector<std::uint8_t> file = EncodeScreenshotTga(pixels);
  if (file.empty()) {
    Qor::DebugLogF("Screenshot %s: back-buffer format %d has no conversion", name.c_str(),
                   static_cast<int>(pixels.format));
    return false;
  }
  const std::string path = ScreenshotPath(name);
  Qor::IO::FileStream stream;
  // A short write counts as a failure too.
  if (!stream.Open(path, Qor::OS::OpenWrite) ||
      stream.WriteBlock(file.data(), static_cast<std::uint32_t>(file.size())) != file.size()) {
    Qor::DebugLogF("Screenshot %s: cannot write the file", path.c_str());
    return false;
  }
  return true;
}

}  // namespace Vellor
