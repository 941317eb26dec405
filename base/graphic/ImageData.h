#pragma once
// In-memory image of every image path: a rectangle of pixels in one pixel
// format, with a palette for the indexed formats and an optional colour key.

#include <cstdint>

#include "base/graphic/Palette.h"

namespace Qor::Graphic {

// Pixel formats, named from the most significant bit down. Multi-byte pixels are
// little-endian in memory (R8G8B8 is stored blue, green, red). 10 is not used.
enum class ImageFormat : std::uint32_t {
  None = 0,
  P8 = 1,
  A1R5G5B5 = 2,  // bit 15 set means opaque
  X1R5G5B5 = 3,
  R5G6B5 = 4,
  R8G8B8 = 5,
  X8R8G8B8 = 6,
  A8R8G8B8 = 7,  // alpha 255 is opaque
  A8 = 8,
  A4R4G4B4 = 9,
  P4 = 11,  // high nibble is the left pixel
  P1 = 12,  // most significant bit is the left pixel
  P2 = 13,  // most significant bit pair is the left pixel
  A2B10G10R10 = 14,  // names for the renderer only; no pixel operation handles them
  A2R10G10B10 = 15,
};

// Bits per pixel of the table (X1R5G5B5 gives 15); 0 for an unknown format.
int BitsPerPixelOf(ImageFormat format);
// Bytes per pixel; 0 for the packed indexed formats (P4, P1, P2) and unknown formats.
int BytesPerPixelOf(ImageFormat format);
// Bytes that one row of `width` pixels occupies, computed in 64 bits; 0 for an unknown format.
std::int64_t LineBytesOf(ImageFormat format, std::int64_t width);
// Palette entries that CreateData makes for the format (256, 16, 2, 4 or 0).
std::uint32_t PaletteEntriesOf(ImageFormat format);

// 1 P1, 2 P2, 4 P4, 8 P8, 15 X1R5G5B5, 16 R5G6B5, 24 R8G8B8, 32 X8R8G8B8, else None.
ImageFormat FormatFromDepth(int bits);
// The depth handed to the renderer: the bits per pixel, except 16 for X1R5G5B5.
int DepthOfFormat(ImageFormat format);

class ImageData {
 public:
  // Longest side that the image decoders accept.
  static constexpr std::int64_t kMaxSide = 16384;
  // Largest image accepted, in pixels (16384 by 16384); larger sizes are refused.
  static constexpr std::int64_t kMaxPixels = kMaxSide * kMaxSide;

  ImageData() = default;
  ImageData(const ImageData& other);
  ImageData& operator=(const ImageData& other);
  virtual ~ImageData();

  // Converts the image (or the rectangle x, y, width, height of it; 0 sizes mean the
  // whole image) in place into `format`. False and the image unchanged when the
  // conversion is not supported.
  virtual bool ConvertSelfTo(ImageFormat format, int pitch = 0, bool useColorKey = false,
                             std::uint32_t colorKey = 0, int x = 0, int y = 0, int width = 0,
                             int height = 0);
  // Shows `pixels` (not owned) as an image; a pitch of 0 means the line bytes.
  // False, with no pixels, when the sizes are refused.
  virtual bool AttachData(int width, int height, int pitch, ImageFormat format, void* pixels);
  // Allocates a zeroed, owned pixel block; a pitch of 0 means the line bytes. The
  // palette gets black entries for the indexed formats; the colour key is kept.
  virtual bool CreateData(int width, int height, ImageFormat format, int pitch = 0);

  // Converts the rectangle (x, y, width, height; 0 sizes mean the source's) of this
  // image into `target`, which already has its format and size: target pixel (j, i)
  // receives source pixel (x + j, y + i). The rectangle is clipped to both images.
  bool ConvertInto(ImageData* target, bool useColorKey, std::uint32_t colorKey, int x = 0, int y = 0,
                   int width = 0, int height = 0) const;

  std::uint8_t* Data() const { return pixels_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }
  int LineBytes() const { return lineBytes_; }
  ImageFormat Format() const { return format_; }
  int BitsPerPixel() const { return BitsPerPixelOf(format_); }
  int BytesPerPixel() const { return BytesPerPixelOf(format_); }
  bool OwnsPixels() const { return ownsPixels_; }

  std::uint32_t ColorKey() const { return colorKey_; }
  void SetColorKey(std::uint32_t key) { colorKey_ = key; }
  bool HasColorKey() const { return hasColorKey_; }
  void SetHasColorKey(bool has) { hasColorKey_ = has; }

  Qor::Graphic::Palette& GetPalette() { return palette_; }
  const Qor::Graphic::Palette& GetPalette() const { return palette_; }

  // Row y, or the first byte of the block for a row outside the image.
  std::uint8_t* RowPointer(int y) const;
  // The byte holding pixel (x, y), or the first byte of the block outside the image.
  std::uint8_t* PixelPointer(int x, int y) const;
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Raw pixel value (R8G8B8 as 0xRRGGBB); 0 and a log line for packed and unknown formats.
  std::uint32_t GetPixel(int x, int y) const;

 protected:
  // Frees owned pixels and leaves the image without any (sizes 0, format kept).
  void ReleasePixels();
  // Sets format, sizes and pitch after checking them against the budget; false (and
  // nothing changed) when they are refused. `pitch` 0 means the line bytes.
  bool SetLayout(int width, int height, ImageFormat format, int pitch, const char* caller);
  void SetPixelsOwned(std::uint8_t* pixels) { pixels_ = pixels; ownsPixels_ = true; }
  void SetPixelsAttached(std::uint8_t* pixels) { pixels_ = pixels; ownsPixels_ = false; }
  void SetLineBytes(int lineBytes) { lineBytes_ = lineBytes; }
  void SetSize(int width, int height) { width_ = width; height_ = height; }
  void SetPitch(int pitch) { pitch_ = pitch; }
  void OffsetPixels(std::intptr_t bytes) { pixels_ += bytes; }
  // Copies the other image's size, format, palette, key and rows (tight pitch).
  bool CopyFrom(const ImageData& other);

 private:
  std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  int lineBytes_ = 0;
  std::uint32_t colorKey_ = 0;
  ImageFormat format_ = ImageFormat::None;
  Qor::Graphic::Palette palette_{0};
  bool ownsPixels_ = false;
  bool hasColorKey_ = false;
};

}  // namespace Qor::Graphic
