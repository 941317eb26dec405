// The device-independent half of the textures: the format tables, sizes, fall-backs and
// the image loader.

#include "base/graphic/ImageFormatManager.h"
#include "base/log/DebugLog.h"
#include "base/services/ServiceNames.h"
#include "renderer_d3d9/resources/CDX9Texture.h"

namespace Vellor {

namespace {

using Qor::Graphic::ImageFormat;

struct FormatPair {
  ImageFormat format;
  std::uint32_t d3d;  // D3DFORMAT
};

// Both directions; the last two only from Direct3D to the image formats.
constexpr FormatPair kFormats[] = {
    {ImageFormat::P8, 41},          {ImageFormat::A1R5G5B5, 25},    {ImageFormat::X1R5G5B5, 24},
    {ImageFormat::R5G6B5, 23},      {ImageFormat::R8G8B8, 20},      {ImageFormat::X8R8G8B8, 22},
    {ImageFormat::A8R8G8B8, 21},    {ImageFormat::A8, 28},          {ImageFormat::A4R4G4B4, 26},
    {ImageFormat::A2B10G10R10, 31}, {ImageFormat::A2R10G10B10, 35},
};
// D3DFormatOf searches the first 9 of the 11 rows. A new two-way row must go before the last two,
// and this count must grow with it.
constexpr int kImageToD3DCount = 9;

}  // namespace

std::uint32_t D3DFormatOf(ImageFormat format) {
  for (int i = 0; i < kImageToD3DCount; ++i)
    if (kFormats[i].format == format) return kFormats[i].d3d;
  Qor::DebugLogF("CDX9RenderClass::MapFormat Unsupported format %d", static_cast<int>(format));
  // 0 is D3DFMT_UNKNOWN; A2B10G10R10 and A2R10G10B10 end here as well.
  return 0;
}

ImageFormat ImageFormatOfD3D(std::uint32_t d3dFormat) {
  for (const FormatPair& pair : kFormats)
    if (pair.d3d == d3dFormat) return pair.format;
  Qor::DebugLogF("CDX9RenderClass::MapFormat Unsupported D3D format %d", static_cast<int>(d3dFormat));
  return ImageFormat::None;
}

// Sizes that are powers already stay: 64 gives 64, 100 gives 128, and both 0 and 1 give 1.
std::uint32_t PowerOfTwoAtLeast(std::uint32_t size) {
  // No 32-bit power of two reaches such a size: the shift would drop the top bit to 0 and the loop
  // would never end.
  if (size > 0x80000000u) return size;
  std::uint32_t power = 1;
  while (power < size) power <<= 1;
  return power;
}

// One step per call; None ends the search, and both replacements lead to None themselves.
ImageFormat FallbackFormat(ImageFormat format) {
  switch (format) {
    case ImageFormat::R8G8B8: return ImageFormat::X8R8G8B8;
    case ImageFormat::X1R5G5B5: return ImageFormat::R5G6B5;
    default: return ImageFormat::None;
  }
}

Qor::Graphic::IImageFormatManager* ImageLoaderOf(Qor::IEnvironment* environment) {
  if (!environment) return nullptr;
  // The cast is unchecked, so the service registered under this name must be an
  // IImageFormatManager.
  return static_cast<Qor::Graphic::IImageFormatManager*>(environment->GetService(Qor::ServiceName::ImageLoader));
}

// Null when there is no file name, environment or loader, or when loading fails. A colourKey of 0
// means no keying, so black with zero alpha cannot be a key; supported is called only with a key.
Qor::Graphic::ImageData* LoadImageFile(Qor::IEnvironment* environment, const char* file, ImageFormat forcedFormat,
                                       std::uint32_t colourKey, FormatSupport supported, void* context) {
  Qor::Graphic::IImageFormatManager* loader = file ? ImageLoaderOf(environment) : nullptr;
  if (!loader) return nullptr;
  Qor::Graphic::ImageData* image = loader->LoadImage(file, nullptr);
  if (!image) return nullptr;
  const bool keyed = colourKey != 0;
  if (forcedFormat != ImageFormat::None) image->ConvertSelfTo(forcedFormat, 0, keyed, colourKey);
  // With a key, the forced format is just a step on the way: an image forced to R5G6B5 still ends
  // as A1R5G5B5 when that is supported. If it is not, A8R8G8B8 is tried for 16-bit images too.
  if (!keyed) return image;
  // A colour key needs a format with alpha.
  if (image->BitsPerPixel() <= 16 && supported(context, ImageFormat::A1R5G5B5))
    image->ConvertSelfTo(ImageFormat::A1R5G5B5, 0, true, colourKey);
  else if (supported(context, ImageFormat::A8R8G8B8))
    image->ConvertSelfTo(ImageFormat::A8R8G8B8, 0, true, colourKey);
  // With neither alpha format supported, the image keeps the format it has by now.
  return image;
}

}  // namespace Vellor
