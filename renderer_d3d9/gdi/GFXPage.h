#pragma once
// A drawing page: a block of pixels (owned by whoever made it) with offsets, a clip
// rectangle and the pixel-level drawing of horizontal spans and single pixels at 1, 4,
// 8, 15/16, 24 and 32 bits per pixel. WinGPage makes one that GDI can draw into.

#include <cstdint>

#include "base/graphic/ContextDescriptor.h"

namespace Qor::Graphic {

class Palette;

class GFXPage {
 public:
  GFXPage() = default;
  GFXPage(const GFXPage&) = delete;
  GFXPage& operator=(const GFXPage&) = delete;

  virtual void* DeviceContext() { return dc; }
  virtual void Reserved() {}
  virtual void* Owner() { return owner; }
  virtual void SetPalette(const Palette*) {}
  virtual void GetPalette(Palette*) {}

  // Bytes per row of width pixels at depth (15 and 16 both two bytes), raised to a
  // multiple of 4; 0 for an unsupported depth.
  static std::int32_t PitchOf(std::int32_t width, int depth);
  // True for 1, 4, 8, 15, 16, 24 and 32.
  static bool IsSupportedDepth(int depth);

  // Fills the box between the two corners (in any order), cut to the clip rectangle;
  // unless absolute the offsets are added first.
  void HLine(int x1, int y1, int x2, int y2, std::uint32_t colour, bool absolute);
  // One pixel inside the clip rectangle; unless absolute the offsets are added first.
  void PutPixel(int x, int y, std::uint32_t colour, bool absolute);
  // The fields a drawing view takes over (ContextDescriptor::AttachPage).
  PageRecord Record() const;

  std::uint8_t* pixels = nullptr;
  std::int32_t xOffset = 0;
  std::int32_t yOffset = 0;
  std::uint8_t depth = 0;
  // Set to 0x40000000 for 15/16-bit pages; nothing reads it.
  std::uint32_t extra = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t pitch = 0;
  std::int32_t clipLeft = 0;
  std::int32_t clipTop = 0;
  std::int32_t clipRight = 0;
  std::int32_t clipBottom = 0;
  // Window, memory device context, GDI palette, DIB section and the bitmap the context
  // held before (Win32 handles).
  void* owner = nullptr;
  void* dc = nullptr;
  void* palette = nullptr;
  void* bitmap = nullptr;
  void* previousBitmap = nullptr;

 protected:
  // Sets depth (15 for 16), sizes, pitch and the whole-page clip rectangle.
  void SetGeometry(std::uint32_t pageWidth, std::uint32_t pageHeight, int pageDepth);
  // Clears depth, sizes, pitch, clip rectangle, pixels and owner.
  void ClearGeometry();

 private:
  // x1 to x2 of row y, already offset and clipped, at least two pixels.
  void FillSpan(int x1, int x2, int y, std::uint32_t colour);
  std::uint8_t* Row(int y) const { return pixels + static_cast<std::intptr_t>(y) * pitch; }
};

}  // namespace Qor::Graphic
