/*
 * Manages a block of pixels and the geometry needed to address it. A table gives the bits, bytes
 * and palette size of a format, the line bytes follow from it, and SetLayout checks a requested
 * size before storing it. CreateData and AttachData first release the old block, then set the
 * layout and then store the new pointer. ownsPixels_ records which kind of block is held, so that
 * ReleasePixels frees only an owned one. RowPointer and PixelPointer turn coordinates into
 * addresses using the stored pitch, which may be larger than the line bytes.
 */
#include "base/graphic/ImageData.h"

#include <cstring>
#include <new>

#include "base/io/LittleEndian.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

// bytesPerPixel is 0 for formats that pack several pixels into a byte; an unknown format has 0 in
// all three fields.
struct FormatInfo {
  int bitsPerPixel;
  int bytesPerPixel;
  std::uint32_t paletteEntries;
};

FormatInfo InfoOf(ImageFormat format) {
  switch (format) {
    case ImageFormat::P8: return {8, 1, 256};
    case ImageFormat::A1R5G5B5: return {16, 2, 0};
    case ImageFormat::X1R5G5B5: return {15, 2, 0};
    case ImageFormat::R5G6B5: return {16, 2, 0};
    case ImageFormat::R8G8B8: return {24, 3, 0};
    case ImageFormat::X8R8G8B8: return {32, 4, 0};
    case ImageFormat::A8R8G8B8: return {32, 4, 0};
    case ImageFormat::A8: return {8, 1, 0};
    case ImageFormat::A4R4G4B4: return {16, 2, 0};
    case ImageFormat::P4: return {4, 0, 16};
    case ImageFormat::P1: return {1, 0, 2};
    case ImageFormat::P2: return {2, 0, 4};
    default: return {0, 0, 0};
  }
}

// The budget on bytes: the widest format at the largest pixel count.
constexpr std::int64_t kMaxBytes = ImageData::kMaxPixels * 4;

}  // namespace

int BitsPerPixelOf(ImageFormat format) { return InfoOf(format).bitsPerPixel; }
int BytesPerPixelOf(ImageFormat format) { return InfoOf(format).bytesPerPixel; }
std::uint32_t PaletteEntriesOf(ImageFormat format) { return InfoOf(format).paletteEntries; }

std::int64_t LineBytesOf(ImageFormat format, std::int64_t width) {
  const FormatInfo info = InfoOf(format);
  // Whole-byte formats must not be sized by their bits: X1R5G5B5 reports 15 bits but takes 2
  // bytes, so 10 pixels need 20 bytes, while the bit formula below would give 19.
  if (info.bytesPerPixel > 0) return width * info.bytesPerPixel;
  if (info.bitsPerPixel == 0) return 0;
  // Rounds up to whole bytes: 10 pixels of P1 give (10 + 7) / 8 = 2.
  return (width * info.bitsPerPixel + 7) / 8;
}

ImageFormat FormatFromDepth(int bits) {
  switch (bits) {
    case 1: return ImageFormat::P1;
    case 2: return ImageFormat::P2;
    case 4: return ImageFormat::P4;
    case 8: return ImageFormat::P8;
    case 15: return ImageFormat::X1R5G5B5;
    case 16: return ImageFormat::R5G6B5;
    case 24: return ImageFormat::R8G8B8;
    case 32: return ImageFormat::X8R8G8B8;
    default: return ImageFormat::None;
  }
}

int DepthOfFormat(ImageFormat format) {
  return format == ImageFormat::X1R5G5B5 ? 16 : BitsPerPixelOf(format);
}

ImageData::ImageData(const ImageData& other) { CopyFrom(other); }

ImageData& ImageData::operator=(const ImageData& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

ImageData::~ImageData() { ReleasePixels(); }

bool ImageData::CopyFrom(const ImageData& other) {
  // A pitch of 0 makes the copy's rows tight. The source may have a wider pitch, which is why the
  // rows are copied one at a time below.
  if (!CreateData(other.width_, other.height_, other.format_, 0)) return false;
  palette_ = other.palette_;
  colorKey_ = other.colorKey_;
  hasColorKey_ = other.hasColorKey_;
  // A source without a block leaves the zeroed block from CreateData in place.
  if (!other.pixels_) return true;
  for (int y = 0; y < height_; ++y) {
    std::memcpy(RowPointer(y), other.RowPointer(y), static_cast<std::size_t>(lineBytes_));
  }
  return true;
}

void ImageData::ReleasePixels() {
  if (ownsPixels_) delete[] pixels_;
  pixels_ = nullptr;
  ownsPixels_ = false;
  width_ = height_ = pitch_ = lineBytes_ = 0;
}

bool ImageData::SetLayout(int width, int height, ImageFormat format, int pitch, const char* caller) {
  const std::int64_t lineBytes = LineBytesOf(format, width);
  const std::int64_t rowPitch = pitch == 0 ? lineBytes : pitch;
  // The products are formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
  // test. A given pitch must hold a full row, so 100 pixels of R8G8B8 with a pitch of 256 are
  // refused because they need 300 bytes.
  if (width < 0 || height < 0 || std::int64_t{width} * height > kMaxPixels || rowPitch < lineBytes ||
      rowPitch * height > kMaxBytes) {
    DebugLogError("%s refused size %dx%d format %u pitch %d", caller, width, height,
                  static_cast<unsigned>(format), pitch);
    return false;
  }
  format_ = format;
  width_ = width;
  height_ = height;
  lineBytes_ = static_cast<int>(lineBytes);
  pitch_ = static_cast<int>(rowPitch);
  return true;
}

bool ImageData::CreateData(int width, int height, ImageFormat format, int pitch) {
  // The release must come before SetLayout because it resets the sizes to 0. A refused size
  // therefore leaves the image without its former pixels.
  ReleasePixels();
  if (!SetLayout(width, height, format, pitch, "ImageData::CreateData")) return false;
  const std::int64_t bytes = std::int64_t{pitch_} * height_;
  // nothrow turns a lack of memory into a log line and false instead of an exception. A size of 0
  // bytes still yields a non-null pointer, so an empty image has a block too.
  auto* block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)];
  if (!block) {
    DebugLogError("ImageData::CreateData new failed to alloc %lld bytes", static_cast<long long>(bytes));
    return false;
  }
  std::memset(block, 0, static_cast<std::size_t>(bytes));
  SetPixelsOwned(block);
  palette_.Create(PaletteEntriesOf(format));
  return true;
}

bool ImageData::AttachData(int width, int height, int pitch, ImageFormat format, void* pixels) {
  ReleasePixels();
  if (!SetLayout(width, height, format, pitch, "ImageData::AttachData")) return false;
  // Unlike CreateData, this does not rebuild the palette; the entries from before remain.
  SetPixelsAttached(static_cast<std::uint8_t*>(pixels));
  return true;
}

std::uint8_t* ImageData::RowPointer(int y) const {
  if (y < 0 || y >= height_) return pixels_;
  return pixels_ + static_cast<std::intptr_t>(y) * pitch_;
}

std::uint8_t* ImageData::PixelPointer(int x, int y) const {
  if (!Contains(x, y)) return pixels_;
  const int bytesPerPixel = BytesPerPixel();
  // For packed formats the division rounds down to the byte that holds the pixel: in P4, x = 5
  // gives 20 / 8 = 2, and pixel 5 is the low nibble of that byte.
  const std::intptr_t column =
      bytesPerPixel > 0 ? std::intptr_t{x} * bytesPerPixel : std::intptr_t{x} * BitsPerPixel() / 8;
  return RowPointer(y) + column;
}

std::uint32_t ImageData::GetPixel(int x, int y) const {
  const std::uint8_t* p = PixelPointer(x, y);
  // Null means that the image has no block; for a position outside the image PixelPointer gives
  // the start of the block instead.
  if (!p) return 0;
  switch (format_) {
    case ImageFormat::P8:
    case ImageFormat::A8: return p[0];
    case ImageFormat::A1R5G5B5:
    case ImageFormat::X1R5G5B5:
    case ImageFormat::R5G6B5:
    case ImageFormat::A4R4G4B4: return LittleEndian::Load16(p);
    case ImageFormat::R8G8B8: return LittleEndian::Load24(p);
    case ImageFormat::X8R8G8B8:
    case ImageFormat::A8R8G8B8: return LittleEndian::Load32(p);
    default:
      DebugLogF("ImageData::GetPixel unsupported format %d\n", static_cast<int>(format_));
      return 0;
  }
}

}  // namespace Qor::Graphic
