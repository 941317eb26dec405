#pragma once
// A drawing view: an image buffer with a clip rectangle and a table of drawing
// operations chosen by the pixel depth, so that drawing code calls one operation
// whatever the format. It owns its pixels or shows pixels that belong to someone
// else (an outside buffer, an Image record, a drawing page).

#include <cstdint>

#include "base/graphic/ImageData.h"

namespace Qor::Graphic {

class Image;

// The fields of a drawing page that a view takes over.
struct PageRecord {
  std::uint8_t* pixels = nullptr;
  std::int32_t xOffset = 0;
  std::int32_t yOffset = 0;
  std::int32_t depth = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pitch = 0;
  std::int32_t clipLeft = 0;
  std::int32_t clipTop = 0;
  std::int32_t clipRight = 0;
  std::int32_t clipBottom = 0;
};

// Each byte of a and b (0xAARRGGBB) blended as (alpha x a + (255 - alpha) x b) / 255;
// b when a equals b or alpha is 0, a when alpha is 255.
std::uint32_t BlendARGB(std::uint32_t a, std::uint32_t b, int alpha);

class ContextDescriptor : public ImageData {
 public:
  // The per-depth entries. Native values: the palette index at depths 1, 4 and 8, a
  // 555 value at 15, a 565 value at 16, blue-green-red bytes at 24, the 32-bit value at 32.
  struct Operations {
    void (*putPixelRaw)(ContextDescriptor& view, int x, int y, std::uint32_t native) = nullptr;
    void (*hLine)(ContextDescriptor& view, int x1, int x2, int y, std::uint32_t rgb) = nullptr;
    std::uint32_t (*getPixelRGB)(const ContextDescriptor& view, int x, int y) = nullptr;
    void (*copyPixel)(std::uint8_t* dst, const std::uint8_t* src) = nullptr;
    void (*blendPixel)(std::uint8_t* dst, const std::uint8_t* src, int alpha) = nullptr;
    void (*copyPixelMasked)(std::uint8_t* dst, const std::uint8_t* src, const std::uint8_t* mask) = nullptr;
    void (*copyAreaAlpha)(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                          int alpha, ContextDescriptor* dst) = nullptr;
    void (*copyAreaAlphaMask)(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                              int alpha, const ContextDescriptor& mask, ContextDescriptor& dst) = nullptr;
    void (*stretchAreaAlphaMask)(ContextDescriptor& view, int srcWidth, int srcHeight, int dstX, int dstY,
                                 int dstWidth, int dstHeight, int weight, const ContextDescriptor& mask,
                                 ContextDescriptor* dst) = nullptr;
    void (*copyAreaKeyedAlpha)(ContextDescriptor& view, int srcX, int srcY, int width, int height, int dstX, int dstY,
                               int alpha, std::uint32_t key, ContextDescriptor& dst) = nullptr;
    void (*alphaBox)(ContextDescriptor& view, int x, int y, int width, int height, std::uint32_t rgb,
                     int alpha) = nullptr;
    void (*copyLine)(const ContextDescriptor& view, int srcX, int srcY, int count, int dstX, int dstY,
                     ContextDescriptor& dst) = nullptr;
    void (*copyLineKeyed)(const ContextDescriptor& view, int srcX, int srcY, int count, int dstX, int dstY,
                          std::uint32_t key, ContextDescriptor& dst) = nullptr;
  };

  ContextDescriptor() = default;
  // A copy of the buffer's pixels (same pitch) and palette; not its colour key.
  explicit ContextDescriptor(const ImageData& source);
  ContextDescriptor(const ContextDescriptor& source);
  ContextDescriptor& operator=(const ContextDescriptor& source);
  ~ContextDescriptor() override = default;

  bool ConvertSelfTo(ImageFormat format, int pitch = 0, bool useColorKey = false, std::uint32_t colorKey = 0,
                     int x = 0, int y = 0, int width = 0, int height = 0) override;
  bool AttachData(int width, int height, int pitch, ImageFormat format, void* pixels) override;
  bool CreateData(int width, int height, ImageFormat format, int pitch = 0) override;
  // Shows the record's pixels (not owned); palette copied for depths up to 8 when given.
  virtual bool AttachImage(Image* image, const Palette* palette);
  // Shows the page's pixels (not owned) from its offsets on; the view is invalid when
  // the offsets lie outside the page.
  virtual bool AttachPage(const PageRecord* page, const Palette* palette);

  // Installs the entries and the line bytes for the view's depth.
  void SetupDepthFunctions();
  const Operations& Entries() const { return ops_; }

  bool IsValid() const { return !invalid_ && Data() != nullptr; }
  int Depth() const { return depth_; }
  int ClipLeft() const { return clipLeft_; }
  int ClipTop() const { return clipTop_; }
  int ClipRight() const { return clipRight_; }
  int ClipBottom() const { return clipBottom_; }
  // Sets the inclusive clip rectangle, cut to the image.
  void SetClipRect(int left, int top, int right, int bottom);
  bool InClip(int x, int y) const { return x >= clipLeft_ && x <= clipRight_ && y >= clipTop_ && y <= clipBottom_; }

  // 0xRRGGBB to the native value of the view's depth.
  std::uint32_t MapColor(std::uint32_t rgb) const;
  // Mapped colour at (x, y) when the point lies in the clip rectangle.
  void PutPixel(int x, int y, std::uint32_t rgb);
  // Native value at (x, y) inside the image, the clip not consulted.
  void PutDirectPixel(int x, int y, std::uint32_t native);
  std::uint32_t GetDirectPixel(int x, int y) const;

  // The entries, for pixels inside the image; nothing where the depth has no such entry.
  void PutPixelRaw(int x, int y, std::uint32_t native);
  std::uint32_t GetPixelRGB(int x, int y) const;
  // Fills x1 to x2 of row y, cut to the clip rectangle.
  void HLine(int x1, int x2, int y, std::uint32_t rgb);
  // Fills the box of width by height pixels at (x, y) with the colour (0xRRGGBB), cut to
  // the clip rectangle; a negative width reaches left of x; nothing for a width of 0 or a
  // height below 1.
  void FillBox(int x, int y, int width, int height, std::uint32_t rgb);
  void CopyLine(int srcX, int srcY, int count, int dstX, int dstY, ContextDescriptor& dst) const;
  void CopyLineKeyed(int srcX, int srcY, int count, int dstX, int dstY, std::uint32_t key,
                     ContextDescriptor& dst) const;

  // Copies a rectangle into `dst` (null: this view), clipped by both clip rectangles.
  // A source of another format is converted in place to the destination's format first.
  void CopyArea(int srcX, int srcY, int width, int height, int dstX, int dstY, ContextDescriptor* dst = nullptr);

  // Blending entries; each is cut to the images it touches.
  void CopyAreaAlpha(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                     ContextDescriptor* dst = nullptr);
  void CopyAreaAlphaMask(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                         const ContextDescriptor& mask, ContextDescriptor& dst);
  void StretchAreaAlphaMask(int unused1, int unused2, int srcWidth, int srcHeight, int dstX, int dstY, int dstWidth,
                            int dstHeight, int weight, const ContextDescriptor& mask, ContextDescriptor* dst = nullptr);
  void CopyAreaKeyedAlpha(int srcX, int srcY, int width, int height, int dstX, int dstY, int alpha,
                          std::uint32_t key, ContextDescriptor& dst);
  void AlphaBox(int x, int y, int width, int height, std::uint32_t rgb, int alpha);

  // Brings this view to the destination's format for a copy; false (logged) on failure.
  bool MatchFormat(const ContextDescriptor& dst, bool logFailure);

 private:
  // Depth, whole-image clip, valid and the entries after new pixels arrived.
  void BecomeView();
  void Invalidate() { invalid_ = true; }

  bool invalid_ = true;
  int depth_ = 0;
  int clipLeft_ = 0;
  int clipTop_ = 0;
  int clipRight_ = 0;
  int clipBottom_ = 0;
  Operations ops_;
};

}  // namespace Qor::Graphic
